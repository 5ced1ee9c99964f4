#pragma once
#include <string_view>

// The one Unicode trim. Texts are UTF-8; an invalid byte is never white space, so it ends a trim.
namespace platform::WhiteSpace {

// The tab and the Unicode space separators (Zs); line breaks are not white space here.
bool isSpace(char32_t c);
// The line breaks: LF, VT, FF, CR, NEL, LS and PS.
bool isLineBreak(char32_t c);

std::string_view trimSpaces(std::string_view text);
// Both kinds, as Foundation's white space and newline set.
std::string_view trimSpacesAndNewlines(std::string_view text);

}  // namespace platform::WhiteSpace
