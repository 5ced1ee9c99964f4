#pragma once
#include <string>

namespace platform {

// A new random (version 4) UUID in the system's text form: 36 upper-case characters such as
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F". Throws std::system_error when the kernel gives no
// random bytes.
std::string uuidString();

}  // namespace platform
