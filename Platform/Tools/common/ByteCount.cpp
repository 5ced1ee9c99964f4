/*
 * Parses a whole text as an unsigned 64-bit decimal number.
 */
#include "Platform/Tools/common/ByteCount.h"

#include <charconv>

namespace platform::tools {

std::optional<std::uint64_t> byteCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty or overflowing text sets error; the end test refuses "12k", which would otherwise give
    // 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform::tools
