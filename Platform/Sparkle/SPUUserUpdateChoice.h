#pragma once

namespace platform {

// A user driver's answer to an offered or ready update.
enum class SPUUserUpdateChoice { skip = 0, install = 1, dismiss = 2 };

}  // namespace platform
