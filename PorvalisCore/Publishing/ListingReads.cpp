/*
 * Reads files and picks typed values out of them for the publishing tools, and gives the catalog
 * its text form. The readers differ in how they fail: bytes and utf8Text throw, while object,
 * stringAt and wholeNumber report unusable input as an absent value, so callers choose between
 * stopping and skipping.
 */
#include "PorvalisCore/Publishing/ListingReads.h"

#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "Platform/Files/ReadFile.h"

namespace porvalis::ListingReads {

std::string bytes(const std::filesystem::path& file) {
    return platform::readFile(file);
}

std::string utf8Text(const std::filesystem::path& file) {
    auto text = bytes(file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        // U8_NEXT moves the position past one code point and gives a negative value for an
        // ill-formed sequence.
        U8_NEXT(data, at, length, c);
        if (c < 0) {
            throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                                    file.string() + " is not UTF-8 text");
        }
    }
    return text;
}

std::optional<nlohmann::json> object(const std::filesystem::path& file) {
    std::string text;
    try {
        text = bytes(file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// The pointer leads into the given object and holds only while that member stays in place; copy
// the string before changing it. A member of another type gives null.
const std::string* stringAt(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() ? found->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    auto digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // Checked before the conversion so that a second sign, as in "+-5", or an empty number is
    // refused.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes a "-" but no "+".
    if (text.front() == '+') text = digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone do not prove the value fits: "9223372036854775808" is one too large for 64 bits
    // and gives none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string catalogText(const nlohmann::json& value) {
    // nlohmann keeps object keys in a sorted map and never escapes "/".
    return value.dump(2) + "\n";
}

}  // namespace porvalis::ListingReads
