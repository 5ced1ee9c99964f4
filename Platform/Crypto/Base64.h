#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard Base64 (RFC 4648, with '=' padding), the one encoder and decoder of the project.
std::string base64Encode(std::span<const std::uint8_t> bytes);

// As keys and signatures are written in Info.plist files and feeds: surrounding ASCII white space
// is ignored; anything else that is not padded Base64 gives none.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace platform
