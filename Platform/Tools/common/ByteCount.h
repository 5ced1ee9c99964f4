#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::tools {

// A count of bytes written in decimal digits, as the tools' -limit takes it; none for other text.
std::optional<std::uint64_t> byteCount(std::string_view text);

}  // namespace platform::tools
