/*
 * Works out the label text of a page. label() picks the range that governs the page, computes the
 * page's number in it and hands that to format(), which chooses between decimal, roman and letter
 * forms. normalized() prepares a list of ranges on its own; label() does not call it. Numbers too
 * large for a style fall back to decimal text.
 */
#include "KestrinKit/Documents/PageLabels.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace kestrin::PageLabels {
namespace {

// Changes ASCII letters only, so the decimal fallback of roman() and letters() passes through
// unchanged.
std::string lowered(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A page's number can leave the 64-bit range (a range starting far before the page with a large
// first number); it is then written as exact decimal text in every style that writes a number.
__extension__ typedef __int128 WideNumber;

std::string decimal(WideNumber number) {
    const bool negative = number < 0;
    std::string digits;
    // Digits come out last first and are reversed at the end. The remainder of a negative number
    // is negative, so each digit is negated rather than the number, whose lowest value has no
    // positive counterpart. The body runs once even for 0, giving "0".
    do {
        const auto digit = static_cast<int>(number % 10);
        digits += static_cast<char>('0' + (negative ? -digit : digit));
        number /= 10;
    } while (number != 0);
    if (negative) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace

std::vector<PageLabelRange> normalized(const std::vector<PageLabelRange>& ranges, std::int64_t pageCount) {
    std::map<std::int64_t, PageLabelRange> byStart;
    for (const auto& range : ranges) {
        if (range.startPage < 0) continue;
        // With a pageCount of 0 or below, only a range at page 0 is kept.
        if (pageCount > 0 ? range.startPage >= pageCount : range.startPage != 0) continue;
        byStart.insert_or_assign(range.startPage, range);
    }
    // Pages before the first given range need one to belong to, so plain numbering from 1 is added
    // when nothing starts at 0.
    if (!byStart.contains(0)) byStart.emplace(0, PageLabelRange(0, PageLabelRange::Style::numbers, "", 1));
    std::vector<PageLabelRange> out;
    out.reserve(byStart.size());
    for (auto& [start, range] : byStart) out.push_back(std::move(range));
    return out;
}

std::optional<std::string> label(std::int64_t page, const std::vector<PageLabelRange>& ranges) {
    const PageLabelRange* chosen = nullptr;
    for (const auto& range : ranges)
        if (range.startPage <= page && (!chosen || range.startPage > chosen->startPage)) chosen = &range;
    if (!chosen) return std::nullopt;

    // Widened before the arithmetic, so no step can overflow. Page 5 in a range that starts at 4
    // with firstNumber 10 gives 5 - 4 + 10 = 11. The start is never past the page, so the number
    // is never below firstNumber.
    const WideNumber number = WideNumber{page} - chosen->startPage + chosen->firstNumber;
    const bool fits = number >= std::numeric_limits<std::int64_t>::min() &&
                      number <= std::numeric_limits<std::int64_t>::max();
    if (fits) return chosen->prefix + format(static_cast<std::int64_t>(number), chosen->style);
    return chosen->prefix + (chosen->style == PageLabelRange::Style::none ? std::string() : decimal(number));
}

std::string format(std::int64_t number, PageLabelRange::Style style) {
    using Style = PageLabelRange::Style;
    switch (style) {
        case Style::numbers:
            return std::to_string(number);
        case Style::romanUpper:
            return roman(number);
        case Style::romanLower:
            return lowered(roman(number));
        case Style::lettersUpper:
            return letters(number);
        case Style::lettersLower:
            return lowered(letters(number));
        case Style::none:
            return {};
    }
    return {};
}

std::string roman(std::int64_t number) {
    if (number < 1 || number > 3999) return std::to_string(number);
    // Must stay in falling order with the subtractive pairs in their places, because the loop
    // below takes the largest value that fits: 1994 gives M, CM, XC, IV.
    static constexpr std::array<std::pair<std::int64_t, const char*>, 13> pairs{{
        {1000, "M"},
        {900, "CM"},
        {500, "D"},
        {400, "CD"},
        {100, "C"},
        {90, "XC"},
        {50, "L"},
        {40, "XL"},
        {10, "X"},
        {9, "IX"},
        {5, "V"},
        {4, "IV"},
        {1, "I"},
    }};
    std::string out;
    for (const auto& [value, symbols] : pairs) {
        while (number >= value) {
            out += symbols;
            number -= value;
        }
    }
    return out;
}

std::string letters(std::int64_t number) {
    if (number <= 0) return {};
    // Counting from zero puts Z in the right group: 26 gives one letter and 27 gives (27 - 1) / 26
    // + 1 = 2, with 26 % 26 = 0 for "AA". With a limit of 100, 2600 is the last number in letters
    // and 2601 is written in decimal.
    const std::int64_t repeats = (number - 1) / 26 + 1;
    if (repeats > longestLetters) return std::to_string(number);
    return std::string(static_cast<std::size_t>(repeats), static_cast<char>('A' + (number - 1) % 26));
}

}  // namespace kestrin::PageLabels
