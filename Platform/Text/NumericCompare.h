#pragma once
#include <compare>
#include <string_view>

namespace platform {

// The number-aware text order used for build numbers and versions: runs of ASCII digits compare
// by their value (so "9" < "10" and "007" equals "7"), every other byte by its value; no locale.
// Digit runs of any length compare without overflow.
std::strong_ordering compareNumeric(std::string_view a, std::string_view b);

}  // namespace platform
