#include "KestrinKit/Documents/JsonFields.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Text/WhiteSpace.h"

namespace kestrin::JsonFields {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    return platform::base64Encode(bytes);
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    // Documents write Base64 without white space around it, which the shared decoder would skip.
    if (platform::WhiteSpace::trimSpacesAndNewlines(text).size() != text.size()) return std::nullopt;
    return platform::base64Decode(text);
}

}  // namespace kestrin::JsonFields
