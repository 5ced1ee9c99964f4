#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Standard Base64 (RFC 4648, with '=' padding) as keys and signatures are written in Info.plist
// files and feeds. Surrounding white space is ignored; anything else that is not Base64 gives none.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace platform
