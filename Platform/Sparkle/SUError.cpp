/*
 * Builds the error value and compares two errors by content, along the whole chain of causes.
 */
#include "Platform/Sparkle/SUError.h"

namespace platform {

SUError::SUError(std::string domain, std::int64_t code, std::string message,
                 std::shared_ptr<const SUError> underlying)
    : domain_(std::move(domain)),
      code_(code),
      message_(std::move(message)),
      underlying_(std::move(underlying)) {}

bool operator==(const SUError& a, const SUError& b) {
    if (a.domain_ != b.domain_ || a.code_ != b.code_ || a.message_ != b.message_) return false;
    // When either cause is missing, the errors are equal only if both are, so the line below never
    // dereferences null.
    if (!a.underlying_ || !b.underlying_) return !a.underlying_ && !b.underlying_;
    return *a.underlying_ == *b.underlying_;
}

}  // namespace platform
