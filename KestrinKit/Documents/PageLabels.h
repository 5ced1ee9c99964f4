#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KestrinKit/Documents/PageLabelRange.h"

// The label a PDF shows for a page, from a list of page-label ranges. Page indexes are zero-based.
namespace kestrin::PageLabels {

// Letter labels longer than this many letters are written as decimal text instead, as roman
// numerals are past 3999, so that a stored number cannot ask for a label of gigabytes.
inline constexpr std::int64_t longestLetters = 100;

// The ranges a document of pageCount pages uses: sorted by start, one per start (the later wins),
// always with one at page 0.
std::vector<PageLabelRange> normalized(const std::vector<PageLabelRange>& ranges, std::int64_t pageCount);

// The page's label from the range that starts closest before it; none when no range starts at or
// before the page. The list need not be normalized.
std::optional<std::string> label(std::int64_t page, const std::vector<PageLabelRange>& ranges);

std::string format(std::int64_t number, PageLabelRange::Style style);

// Upper-case roman numerals for 1 to 3999, decimal text otherwise.
std::string roman(std::int64_t number);

// 1 "A", 26 "Z", 27 "AA", 28 "BB" …; empty for 0 and below; decimal text past longestLetters
// letters.
std::string letters(std::int64_t number);

}  // namespace kestrin::PageLabels
