/*
 * Checks how Paragraphs::reflow groups positioned text lines into paragraphs, marks headings and
 * joins hyphenated words, and how its settings pass through JSON. column() builds evenly spaced
 * lines, a test then changes the top, left or size of single ones, and reflow returns Paragraph
 * values. Where only the grouping matters, texts() reduces these to their strings.
 */
#include "KestrinKit/Documents/Paragraphs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kestrin::Paragraph;
using kestrin::ParagraphSettings;
using kestrin::TextLine;
namespace Paragraphs = kestrin::Paragraphs;

// Ordered comparisons with NaN are false, so the way a condition is written decides whether such a
// value joins two lines or breaks them.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Lines of height 10, each placed `space` points below the one before.
std::vector<TextLine> column(std::vector<std::string> texts, double space = 2, double size = 10) {
    std::vector<TextLine> lines;
    double top = 700;
    for (auto& text : texts) {
        // The upper edge comes before the lower one, as y grows upwards: 700, then 690.
        lines.push_back({std::move(text), top, top - 10, 72, size});
        top -= 10 + space;
    }
    return lines;
}

std::vector<std::string> texts(const std::vector<Paragraph>& paragraphs) {
    std::vector<std::string> out;
    for (const auto& p : paragraphs) out.push_back(p.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(Paragraphs, BlankLinesAndSingleLines) {
    EXPECT_TRUE(Paragraphs::reflow({}, {}).empty());
    // Spaces, tabs and a no-break space count as blank and give no paragraph, while the lone
    // newline two checks down stays as text.
    EXPECT_TRUE(Paragraphs::reflow(column({" \t", "\u00a0"}), {}).empty());
    EXPECT_EQ(Paragraphs::reflow(column({"  one  "}), {}), (std::vector<Paragraph>{{"one", 10, false}}));
    EXPECT_EQ(Paragraphs::reflow(column({"a", "\n", "b"}), {}),
              (std::vector<Paragraph>{{"a \n b", 10, false}}));
    EXPECT_TRUE(Paragraphs::reflow(column({"zero"}, 2, 0), {}).front().heading);
}

TEST(Paragraphs, HeadingsAreLargerThanTheUpperMedianSize) {
    // A space of 20 puts each line in a paragraph of its own. The upper median of 10, 10, 10, 14
    // is 10, which the title exceeds.
    auto lines = column({"Title", "body", "body", "body"}, 20);
    lines[0].size = 14;
    auto paragraphs = Paragraphs::reflow(lines, {});
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_TRUE(paragraphs[0].heading);
    EXPECT_FALSE(paragraphs[1].heading);

    // With sizes 10 and 14 left, the upper median is 14 itself, so the title no longer stands out.
    lines.resize(2);
    for (const auto& p : Paragraphs::reflow(lines, {})) EXPECT_FALSE(p.heading) << p.text;
}

TEST(Paragraphs, GapSizeAndIndentDecideWhereParagraphsBreak) {
    EXPECT_EQ(texts(Paragraphs::reflow(column({"a", "b"}, 4), {})), (Texts{"a b"}));
    EXPECT_EQ(texts(Paragraphs::reflow(column({"a", "b"}, 6), {})), (Texts{"a", "b"}));
    EXPECT_EQ(texts(Paragraphs::reflow(column({"a", "b"}, -5), {})), (Texts{"a b"}));

    auto sizes = column({"a", "b", "c"});
    sizes[1].size = 11;
    sizes[2].size = 12;  // compared with the paragraph's first line: 2 > 1.5
    EXPECT_EQ(texts(Paragraphs::reflow(sizes, {})), (Texts{"a b", "c"}));
    // At size 5 a difference of 0.99 joins and exactly 1 breaks, although a difference of 1 joined
    // at size 10 above: the limit depends on the size.
    auto small = column({"a", "b"}, 2, 5);
    small[1].size = 5.99;
    EXPECT_EQ(texts(Paragraphs::reflow(small, {})), (Texts{"a b"}));
    small[1].size = 6;
    EXPECT_EQ(texts(Paragraphs::reflow(small, {})), (Texts{"a", "b"}));

    auto indented = column({"a", "b", "c"});
    indented[1].left += 12;
    // 12.5 points right of the second line is just too far, while the second line's own 12 still
    // joins.
    indented[2].left += 12 + 12.5;
    EXPECT_EQ(texts(Paragraphs::reflow(indented, {})), (Texts{"a b", "c"}));
    auto outdented = column({"a", "b"});
    outdented[1].left -= 100;
    EXPECT_EQ(texts(Paragraphs::reflow(outdented, {})), (Texts{"a b"}));
}

TEST(Paragraphs, NotANumberValues) {
    auto gap = column({"a", "b"});
    gap[1].top = nan;
    EXPECT_EQ(texts(Paragraphs::reflow(gap, {})), (Texts{"a", "b"}));
    auto size = column({"a", "b", "c"});
    // A NaN size breaks on both sides: b does not join a, and c does not join b.
    size[1].size = nan;
    EXPECT_EQ(texts(Paragraphs::reflow(size, {})), (Texts{"a", "b", "c"}));
    auto indent = column({"a", "b"});
    indent[1].left = nan;
    EXPECT_EQ(texts(Paragraphs::reflow(indent, {})), (Texts{"a b"}));
    auto height = column({"a", "b"}, 0.9);
    height[0].top = nan;  // the line height counts as 1: 0.9 points of space still join
    EXPECT_EQ(texts(Paragraphs::reflow(height, {})), (Texts{"a b"}));
}

TEST(Paragraphs, HyphenatedWords) {
    ParagraphSettings noJoin;
    noJoin.joinHyphens = false;
    // The hyphen is dropped only before a lowercase letter. An "i" with a combining diaeresis
    // counts as one; "P" and "2" do not. A hyphen that carries a combining accent is not treated
    // as a line-end hyphen and stays.
    const struct {
        const char* name;
        Texts lines;
        ParagraphSettings settings;
        Texts expect;
    } cases[] = {
        {"lowercase joins", {"exam-", "ple"}, {}, {"example"}},
        {"uppercase keeps", {"exam-", "Ple"}, {}, {"exam- Ple"}},
        {"digit keeps", {"exam-", "2"}, {}, {"exam- 2"}},
        {"joining off", {"exam-", "ple"}, noJoin, {"exam- ple"}},
        {"piece by piece", {"ex-", "am-", "ple"}, {}, {"example"}},
        {"combined lowercase", {"na-", "i\u0308ve"}, {}, {"nai\u0308ve"}},
        {"hyphen with a mark", {"a-\u0301", "b"}, {}, {"a-\u0301 b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(Paragraphs::reflow(column(c.lines), c.settings)), c.expect);
    }
}

TEST(Paragraphs, KeepLinesMakesEveryLineAParagraph) {
    ParagraphSettings keep;
    keep.keepLines = true;
    auto lines = column({" Title ", "one", "  ", "two", "three"});
    lines[0].size = 20;
    const auto paragraphs = Paragraphs::reflow(lines, keep);
    EXPECT_EQ(texts(paragraphs), (Texts{"Title", "one", "two", "three"}));
    EXPECT_TRUE(paragraphs[0].heading);
}

TEST(ParagraphSettings, Json) {
    ParagraphSettings settings;
    settings.gap = 2;
    settings.keepLines = true;
    EXPECT_EQ(nlohmann::ordered_json(settings).dump(), R"({"gap":2.0,"joinHyphens":true,"keepLines":true})");
    EXPECT_EQ(nlohmann::json(settings).get<ParagraphSettings>(), settings);
    // A missing keepLines is an error and is not filled in with the default.
    EXPECT_THROW(nlohmann::json::parse(R"({"gap": 1.45, "joinHyphens": true})").get<ParagraphSettings>(),
                 nlohmann::json::out_of_range);
}

}  // namespace
