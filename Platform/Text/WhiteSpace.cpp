/*
 * Trims UTF-8 text by decoding code points with ICU from each end inward until one is kept. The
 * result is a view into the caller's bytes, valid only as long as they are.
 */
#include "Platform/Text/WhiteSpace.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace platform::WhiteSpace {
namespace {

template <class Trimmed>
std::string_view trim(std::string_view text, Trimmed isTrimmed) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // ICU sets c negative for an ill-formed sequence, which must be caught before the cast to
        // an unsigned type.
        if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
        start = next;
    }
    std::int32_t end = length;
    // Stopping at start makes text of nothing but trimmed characters an empty view.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

bool isSpace(char32_t c) {
    // Unicode classes the tab as a control character, not a space separator, so it needs its own
    // test.
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string_view trimSpaces(std::string_view text) {
    return trim(text, isSpace);
}

std::string_view trimSpacesAndNewlines(std::string_view text) {
    return trim(text, [](char32_t c) { return isSpace(c) || isLineBreak(c); });
}

}  // namespace platform::WhiteSpace
