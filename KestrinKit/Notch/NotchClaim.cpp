/*
 * Turns a process id into the text that names a notification's poster.
 */
#include "KestrinKit/Notch/NotchClaim.h"

namespace kestrin::NotchClaim {

std::string sender(std::int32_t processId) {
    return std::to_string(processId);
}

}  // namespace kestrin::NotchClaim
