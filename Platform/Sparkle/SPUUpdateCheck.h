#pragma once

namespace platform {

// The kind of update cycle: a check that may install (started by the user), a background check,
// or a check that only reports what it found.
enum class SPUUpdateCheck { updates = 0, updatesInBackground = 1, updateInformation = 2 };

}  // namespace platform
