/*
 * Checks page labels, where each range gives a start page, a style, a prefix and a first number.
 * normalized tidies a list of ranges, label picks the range for a page and works out its number,
 * and format turns that number into text. The remaining tests cover very large numbers, the JSON
 * form, and equality with its matching hash. Pages are counted from 0 throughout.
 */
#include "KestrinKit/Documents/PageLabels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kestrin::PageLabelRange;
using Style = kestrin::PageLabelRange::Style;
namespace PageLabels = kestrin::PageLabels;

TEST(PageLabels, NormalizedKeepsOneRangePerStartWithOneAtZero) {
    EXPECT_EQ(PageLabels::normalized({}, 10), (std::vector<PageLabelRange>{{0, Style::numbers, "", 1}}));

    // The ranges at -1 and 10 fall outside pages 0 to 9 and are dropped. Of the two at 4 the later
    // one wins, giving B-. With nothing left at 0, a plain range counting from 1 is put there.
    const std::vector<PageLabelRange> ranges{{4, Style::numbers, "", 1},
                                             {-1, Style::romanLower, "", 1},
                                             {10, Style::numbers, "", 1},
                                             {4, Style::numbers, "B-", 1}};
    EXPECT_EQ(PageLabels::normalized(ranges, 10),
              (std::vector<PageLabelRange>{{0, Style::numbers, "", 1}, {4, Style::numbers, "B-", 1}}));

    // The range at 0 is kept even when there are no pages, with its own style and first number;
    // the one at 2 is past the end.
    const std::vector<PageLabelRange> forEmpty{{0, Style::romanUpper, "", 3}, {2, Style::numbers, "", 1}};
    EXPECT_EQ(PageLabels::normalized(forEmpty, 0),
              (std::vector<PageLabelRange>{{0, Style::romanUpper, "", 3}}));
}

TEST(PageLabels, LabelsPagesFromTheNearestRangeBefore) {
    // label does not need sorted input: the range at 4 is listed first, yet page 3 takes the one
    // at 0. Page 9 gives 9 - 4 + 1 = 6.
    const std::vector<PageLabelRange> book{{4, Style::numbers, "", 1}, {0, Style::romanLower, "", 1}};
    const struct {
        std::int64_t page;
        std::optional<std::string> expect;
    } cases[] = {{0, "i"}, {3, "iv"}, {4, "1"}, {9, "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(PageLabels::label(c.page, book), c.expect);
    }
    const std::vector<PageLabelRange> appendix{{2, Style::numbers, "A-", 5}};
    // No range starts at or before page 1, so it has no label.
    EXPECT_EQ(PageLabels::label(1, appendix), std::nullopt);
    EXPECT_EQ(PageLabels::label(2, appendix), "A-5");
    const std::vector<PageLabelRange> bare{{0, Style::none, "Cover", 1}};
    EXPECT_EQ(PageLabels::label(7, bare), "Cover");
}

TEST(PageLabels, NumbersInEachStyle) {
    const struct {
        std::int64_t number;
        Style style;
        const char* expect;
    } cases[] = {
        {1, Style::romanUpper, "I"},
        {4, Style::romanUpper, "IV"},
        {9, Style::romanUpper, "IX"},
        {14, Style::romanUpper, "XIV"},
        {40, Style::romanUpper, "XL"},
        {90, Style::romanUpper, "XC"},
        {400, Style::romanUpper, "CD"},
        {1994, Style::romanUpper, "MCMXCIV"},
        {3999, Style::romanUpper, "MMMCMXCIX"},
        {4000, Style::romanUpper, "4000"},
        {0, Style::romanLower, "0"},
        {-3, Style::romanUpper, "-3"},
        {1994, Style::romanLower, "mcmxciv"},
        {1, Style::lettersUpper, "A"},
        {26, Style::lettersUpper, "Z"},
        {27, Style::lettersUpper, "AA"},
        {52, Style::lettersUpper, "ZZ"},
        {53, Style::lettersUpper, "AAA"},
        {28, Style::lettersLower, "bb"},
        {0, Style::lettersUpper, ""},
        {-7, Style::numbers, "-7"},
        {5, Style::none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + std::string(kestrin::caseText(c.style)));
        // Roman numerals cover 1 to 3999, and other numbers fall back to decimal digits. Letters
        // repeat rather than count in base 26: 53 gives (53 - 1) / 26 + 1 = 3 copies of letter (53
        // - 1) % 26 = 0, so AAA. Zero in letters is empty text.
        EXPECT_EQ(PageLabels::format(c.number, c.style), c.expect);
    }
}

// A stored first number is outside input: it must not ask for a label of gigabytes, nor overflow.
TEST(PageLabels, HugeNumbersFallBackToExactDecimalText) {
    // Each full alphabet adds one letter to the length, so this is the last number still written
    // in letters; one more switches to digits.
    const auto longest = PageLabels::longestLetters * 26;
    EXPECT_EQ(PageLabels::letters(longest), std::string(PageLabels::longestLetters, 'Z'));
    EXPECT_EQ(PageLabels::letters(longest + 1), std::to_string(longest + 1));
    EXPECT_EQ(PageLabels::format(1'000'000'000'000, Style::lettersLower), "1000000000000");

    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const std::vector<PageLabelRange> far{{min, Style::lettersUpper, "p", max}};
    // The sum is more than even an unsigned 64-bit integer holds, so label cannot work it out in
    // plain 64-bit arithmetic.
    EXPECT_EQ(PageLabels::label(max, far), "p27670116110564327422");  // 2^63-1 - (-2^63) + 2^63-1
    const std::vector<PageLabelRange> farNone{{min, Style::none, "p", max}};
    EXPECT_EQ(PageLabels::label(0, farNone), "p");
    const std::vector<PageLabelRange> edge{{0, Style::numbers, "", max}};
    EXPECT_EQ(PageLabels::label(1, edge), "9223372036854775808");
}

TEST(PageLabelRange, ConstructorRaisesFirstNumberButReadingKeepsIt) {
    EXPECT_EQ(PageLabelRange(0, Style::numbers, "", -4).firstNumber, 1);
    EXPECT_EQ(kestrin::pdfName(Style::romanLower), 'r');
    EXPECT_EQ(kestrin::pdfName(Style::none), std::nullopt);

    const auto read =
        nlohmann::json::parse(
            R"({"startPage": 3, "style": "romanUpper", "prefix": "", "firstNumber": 0, "x": 1})")
            .get<PageLabelRange>();
    // Reading does not raise the number to 1 as the constructor does, so a stored 0 survives and
    // page 3 gets 3 - 3 + 0 = 0. The unknown key x is ignored.
    EXPECT_EQ(read.firstNumber, 0);
    EXPECT_EQ(PageLabels::label(3, {read}), "0");
    EXPECT_EQ(PageLabels::format(0, Style::lettersUpper), "");
}

TEST(PageLabelRange, JsonKeepsFieldOrderAndRejectsBadInput) {
    const PageLabelRange range(0, Style::romanLower, "", 1);
    EXPECT_EQ(nlohmann::ordered_json(range).dump(),
              R"({"startPage":0,"style":"romanLower","prefix":"","firstNumber":1})");
    EXPECT_EQ(nlohmann::json(range).get<PageLabelRange>(), range);
    EXPECT_EQ(nlohmann::ordered_json(range).get<PageLabelRange>(), range);

    // In turn: an unknown style, a missing prefix, a fractional start page, and a first number one
    // above the int64 maximum.
    for (const char* text :
         {R"({"startPage": 0, "style": "roman", "prefix": "", "firstNumber": 1})",
          R"({"startPage": 0, "style": "numbers", "firstNumber": 1})",
          R"({"startPage": 0.5, "style": "numbers", "prefix": "", "firstNumber": 1})",
          R"({"startPage": 0, "style": "numbers", "prefix": "", "firstNumber": 9223372036854775808})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<PageLabelRange>(), nlohmann::json::exception);
    }
}

TEST(PageLabelRange, EqualAndHashedByCanonicalPrefix) {
    const PageLabelRange composed(0, Style::numbers, "\u00c9-", 1);
    const PageLabelRange decomposed(0, Style::numbers, "E\u0301-", 1);
    EXPECT_EQ(composed, decomposed);
    // Equal values must hash alike or an unordered container could miss them, so the hash has to
    // treat both spellings of the accented letter as one.
    EXPECT_EQ(std::hash<PageLabelRange>{}(composed), std::hash<PageLabelRange>{}(decomposed));
}

}  // namespace
