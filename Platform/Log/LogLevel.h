#pragma once

namespace platform {

// How much an entry matters, from routine detail to a fault in the program itself.
enum class LogLevel { debug, info, notice, error, fault };

}  // namespace platform
