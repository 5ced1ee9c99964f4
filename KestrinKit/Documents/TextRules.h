#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "Platform/Text/WhiteSpace.h"

// The Unicode rules the document tools share, on ICU. Texts are UTF-8; invalid bytes are kept
// as they are and count as ordinary characters.
namespace kestrin::TextRules {

// The tab and the Unicode space separators; line breaks are not white space here.
using platform::WhiteSpace::isSpace;
using platform::WhiteSpace::trimSpaces;
// White space as above plus the line breaks (LF, VT, FF, CR, NEL, LS, PS).
using platform::WhiteSpace::trimSpacesAndNewlines;

std::string nfc(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);

// Byte length of the first and start of the last user-perceived character (extended grapheme
// cluster); 0 for an empty text.
std::size_t firstCharacterLength(std::string_view text);
std::size_t lastCharacterStart(std::string_view text);

}  // namespace kestrin::TextRules
