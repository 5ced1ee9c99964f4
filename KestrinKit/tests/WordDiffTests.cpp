/*
 * Checks how WordDiff splits text into words and reports the differences between two word lists as
 * ranges of changes. It also covers very long lists, which get a coarser answer, and the
 * conversion between change kinds and their texts.
 */
#include "KestrinKit/Documents/WordDiff.h"

#include <gtest/gtest.h>

namespace {

namespace WordDiff = kestrin::WordDiff;
using Change = WordDiff::Change;
using Kind = Change::Kind;
using Words = std::vector<std::string>;

TEST(WordDiff, Words) {
    EXPECT_EQ(WordDiff::words("Hello,  world"), (Words{"Hello,", "world"}));
    // The no-break space and the em space separate words just like ASCII white space.
    EXPECT_EQ(WordDiff::words("  a\t\nb\u00a0c\u2003 "), (Words{"a", "b", "c"}));
    EXPECT_TRUE(WordDiff::words("").empty());
    EXPECT_TRUE(WordDiff::words(" \u3000\n").empty());
}

TEST(WordDiff, Changes) {
    const struct {
        const char* name;
        Words before, after;
        // Each change holds a range in the old list, a range in the new list and a kind. Ranges
        // leave out their end, so {1, 2}, {1, 1} removes old word 1 at new position 1.
        std::vector<Change> expect;
    } cases[] = {
        {"both empty", {}, {}, {}},
        {"all added", {}, {"a", "b"}, {{{0, 0}, {0, 2}, Kind::added}}},
        {"all removed", {"a", "b", "c"}, {}, {{{0, 3}, {0, 0}, Kind::removed}}},
        {"equal", {"a", "b"}, {"a", "b"}, {}},
        {"one changed", {"a", "b", "c"}, {"a", "x", "c"}, {{{1, 2}, {1, 2}, Kind::changed}}},
        {"tie advances in the new list",
         {"a", "b"},
         {"b", "a"},
         {{{0, 0}, {0, 1}, Kind::added}, {{1, 2}, {2, 2}, Kind::removed}}},
        {"two removals",
         {"a", "b", "c", "d"},
         {"a", "c"},
         {{{1, 2}, {1, 1}, Kind::removed}, {{3, 4}, {2, 2}, Kind::removed}}},
        {"canonically equal words match", {"caf\u00e9"}, {"cafe\u0301"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordDiff::diff(c.before, c.after), c.expect);
    }
}

TEST(WordDiff, LargeListsPastTheCapAreOneChange) {
    Words before;
    for (int i = 0; i < 2000; ++i) before.push_back("w" + std::to_string(i));
    Words after = before;
    after[1000] = "x";
    EXPECT_EQ(WordDiff::diff(before, after),
              (std::vector<Change>{{{1000, 1001}, {1000, 1001}, Kind::changed}}));

    // The lists no longer share an ending, and one change now spans both completely, even the 1000
    // equal words at the start.
    after.push_back("end");
    EXPECT_EQ(WordDiff::diff(before, after), (std::vector<Change>{{{0, 2000}, {0, 2001}, Kind::changed}}));
    before.push_back("end");
    // Makes both lists equal again: even at 2001 words, equal lists give no change.
    after[1000] = before[1000];
    EXPECT_TRUE(WordDiff::diff(before, after).empty());
}

TEST(WordDiff, KindTexts) {
    EXPECT_EQ(kestrin::caseText(Kind::removed), "removed");
    EXPECT_EQ(kestrin::caseFromText<Kind>("changed"), Kind::changed);
    EXPECT_EQ(kestrin::caseFromText<Kind>("Changed"), std::nullopt);
}

}  // namespace
