#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The Unicode rules the document tools share, on ICU. Texts are UTF-8; invalid bytes are kept
// as they are and count as ordinary characters.
namespace kestrin::TextRules {

// The tab and the Unicode space separators; line breaks are not white space here.
bool isSpace(char32_t c);
std::string_view trimSpaces(std::string_view text);
// White space as above plus the line breaks (LF, VT, FF, CR, NEL, LS, PS).
std::string_view trimSpacesAndNewlines(std::string_view text);

std::string nfc(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);

// Byte length of the first and start of the last user-perceived character (extended grapheme
// cluster); 0 for an empty text.
std::size_t firstCharacterLength(std::string_view text);
std::size_t lastCharacterStart(std::string_view text);

}  // namespace kestrin::TextRules
