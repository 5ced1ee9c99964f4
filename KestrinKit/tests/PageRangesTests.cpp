/*
 * Checks how typed page ranges are read and which error comes back when they cannot be. parse
 * either returns the ranges or throws a PageRangeError that carries the offending text or numbers,
 * so the tests compare whole errors and not just their kind. The last tests cover the ranges for
 * single pages, the text of a range, the size verdict, and two settings stored under their case
 * names.
 */
#include "KestrinKit/Documents/PageRanges.h"

#include <gtest/gtest.h>

#include <variant>

#include "KestrinKit/Documents/PDFCompression.h"
#include "KestrinKit/Documents/SplitMode.h"
#include "KestrinKit/Documents/Verdict.h"

namespace {

using kestrin::PageRange;
using kestrin::PageRangeError;
namespace PageRanges = kestrin::PageRanges;

TEST(PageRanges, ReadsRangesInTextOrder) {
    const struct {
        const char* text;
        std::int64_t count;
        std::vector<PageRange> expect;
    } cases[] = {
        {"1-3, 5", 10, {{1, 3}, {5, 5}}},
        {"5-", 8, {{5, 8}}},
        {"3-3", 8, {{3, 3}}},
        {" 2 - 4 ", 8, {{2, 4}}},
        {"2\u20134", 8, {{2, 4}}},
        {"2\u20144", 8, {{2, 4}}},
        {"+3", 8, {{3, 3}}},
        {"007", 8, {{7, 7}}},
        {"\t1,\u00a02 ", 8, {{1, 1}, {2, 2}}},
        {"1,1,2-3,2", 8, {{1, 1}, {1, 1}, {2, 3}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Pages count from 1 and both ends are included. Order and repeats stay as typed, 5- runs
        // to the last page, and en and em dashes work as hyphens. Spaces, tabs and no-break spaces
        // around a number are dropped.
        EXPECT_EQ(PageRanges::parse(c.text, c.count), c.expect);
    }
}

TEST(PageRanges, ReportsTheFirstProblem) {
    const struct {
        const char* text;
        std::int64_t count;
        PageRangeError expect;
    } cases[] = {
        {"5-2", 10, PageRangeError::backwards(5, 2)},
        {"0", 10, PageRangeError::outOfRange(0, 10)},
        {"12", 10, PageRangeError::outOfRange(12, 10)},
        {"1", 0, PageRangeError::outOfRange(1, 0)},
        {"3-", 2, PageRangeError::outOfRange(3, 2)},
        {"", 10, PageRangeError::empty()},
        {"   ", 10, PageRangeError::empty()},
        {",", 10, PageRangeError::empty()},
        {" , ,, ", 10, PageRangeError::empty()},
        {"1-2-3", 10, PageRangeError::unreadable("1-2-3")},
        {"-3", 10, PageRangeError::unreadable("-3")},
        {"a", 10, PageRangeError::unreadable("a")},
        {"1 0", 10, PageRangeError::unreadable("1 0")},
        {"1\n2", 10, PageRangeError::unreadable("1\n2")},
        {"3\n", 10, PageRangeError::unreadable("3\n")},
        {"++3", 10, PageRangeError::unreadable("++3")},
        {"99999999999999999999", 10, PageRangeError::unreadable("99999999999999999999")},
        {"1-x, 99", 10, PageRangeError::unreadable("1-x")},
        {"12-x", 10, PageRangeError::outOfRange(12, 10)},
        {"2\u20131\u20133", 10, PageRangeError::unreadable("2-1-3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            PageRanges::parse(c.text, c.count);
            ADD_FAILURE() << "parsed";
        } catch (const PageRangeError& error) {
            // Items are checked from left to right, and the start of a range before its end: 12-x
            // fails because 12 is past 10, before the x matters. 3- on 2 pages is out of range,
            // not backwards. Line breaks are not trimmed like spaces, and a text with long dashes
            // is reported with hyphens in their place.
            EXPECT_EQ(error, c.expect) << error.what();
        }
    }
}

TEST(PageRanges, ErrorsCompareTextsByCanonicalEquivalenceAndDescribeThemselves) {
    EXPECT_EQ(PageRangeError::unreadable("caf\u00e9"), PageRangeError::unreadable("cafe\u0301"));
    EXPECT_FALSE(PageRangeError::outOfRange(1, 2) == PageRangeError::backwards(1, 2));
    EXPECT_STREQ(PageRangeError::outOfRange(12, 10).what(), "outOfRange(page: 12, count: 10)");
}

TEST(PageRanges, EveryPageTextAndVerdict) {
    EXPECT_EQ(PageRanges::everyPage(3), (std::vector<PageRange>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(PageRanges::everyPage(0).empty());
    EXPECT_EQ(PageRanges::text({4, 4}), "4");
    EXPECT_EQ(PageRanges::text({2, 9}), "2-9");
    EXPECT_TRUE(kestrin::Verdict::shrank(100, 99));
    // The result has to be strictly smaller; an equal size is no gain.
    EXPECT_FALSE(kestrin::Verdict::shrank(100, 100));
}

TEST(PDFJobSettings, StoredAsTheirCaseTexts) {
    using kestrin::PDFCompression;
    using kestrin::SplitMode;
    EXPECT_EQ(kestrin::allCases<PDFCompression>(),
              (std::array{PDFCompression::balanced, PDFCompression::smallest}));
    EXPECT_EQ(kestrin::caseFromText<SplitMode>("ranges"), SplitMode::ranges);
    // Lookup by text is case-sensitive, and an unknown name gives nullopt here but an exception
    // when read from JSON.
    EXPECT_EQ(kestrin::caseFromText<SplitMode>("Ranges"), std::nullopt);
    EXPECT_EQ(nlohmann::json(SplitMode::everyPage), "everyPage");
    EXPECT_EQ(nlohmann::json("smallest").get<PDFCompression>(), PDFCompression::smallest);
    EXPECT_THROW(nlohmann::json("tiny").get<PDFCompression>(), nlohmann::json::exception);
}

}  // namespace
