/*
 * Builds, compares and hashes page-label ranges and maps their styles to PDF names. Equality and
 * hash must cover the same fields and treat the prefix alike, or equal ranges would be lost in
 * hashed containers.
 */
#include "KestrinKit/Documents/PageLabelRange.h"

#include <algorithm>

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {

// Only this constructor raises firstNumber; assigning the field, as JSON reading does, keeps 0 or
// a negative number.
PageLabelRange::PageLabelRange(std::int64_t startPage, Style style, std::string prefix,
                               std::int64_t firstNumber)
    : startPage(startPage),
      style(style),
      prefix(std::move(prefix)),
      firstNumber(std::max<std::int64_t>(firstNumber, 1)) {}

bool operator==(const PageLabelRange& a, const PageLabelRange& b) {
    return a.startPage == b.startPage && a.style == b.style && a.firstNumber == b.firstNumber &&
           TextRules::canonicallyEqual(a.prefix, b.prefix);
}

std::optional<char> pdfName(PageLabelRange::Style style) {
    using Style = PageLabelRange::Style;
    switch (style) {
        case Style::numbers:
            return 'D';
        case Style::romanUpper:
            return 'R';
        case Style::romanLower:
            return 'r';
        case Style::lettersUpper:
            return 'A';
        case Style::lettersLower:
            return 'a';
        case Style::none:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kestrin

std::size_t std::hash<kestrin::PageLabelRange>::operator()(const kestrin::PageLabelRange& range) const {
    std::size_t seed = std::hash<std::int64_t>{}(range.startPage);
    const auto mix = [&seed](std::size_t value) {
        // The shifts of the running seed make the order of the mixed fields count.
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(static_cast<std::size_t>(range.style));
    // Hashes the normalized prefix because equality is canonical: "é" as one code point and as "e"
    // with a combining accent must hash alike.
    mix(std::hash<std::string>{}(kestrin::TextRules::nfc(range.prefix)));
    mix(std::hash<std::int64_t>{}(range.firstNumber));
    return seed;
}
