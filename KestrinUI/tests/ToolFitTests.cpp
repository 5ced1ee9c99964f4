#include <gtest/gtest.h>

#include "KestrinUI/WindowPieces/ToolFit.h"

namespace {

using kestrin::ui::ToolFit;

// Every character 10 wide: a button is 10 × letters + 50.
double tenPerLetter(const QString& title) {
    return 10.0 * title.size();
}

TEST(ToolFit, CountsTheToolsThatFit) {
    const QStringList three{"aaaa", "bbbb", "cccc"};  // 90 + 4 each
    const struct {
        const char* name;
        double width;
        QStringList tools;
        QStringList pinned;
        int expect;
    } cases[] = {
        {"all fit: no More", 400, three, {}, 3},
        // 3 × 94 + 94 (pinned) + 8 = 384: all fit together, though beside More only two would.
        {"all fit with the pinned, even where More would not", 384, three, {"pppp"}, 3},
        {"one short: More takes room", 383, three, {"pppp"}, 1},
        {"too narrow for one beside More", 150, three, {}, 0},
        {"no tools: no More", 50, {}, {"pppp"}, 0},
        {"stops at the first that does not fit", 300, {"aa", "bbbbbbbbbbbb", "c"}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolFit::count(c.width, c.tools, c.pinned, "More", tenPerLetter), c.expect);
    }
}

TEST(ToolFit, EstimateRoundsTheTextUp) {
    EXPECT_EQ(ToolFit::estimatedWidth("x", [](const QString&) { return 30.2; }), 81);
    const auto live = ToolFit::liveMeasurer();
    EXPECT_GT(live("Refresh"), live("R"));
}

}  // namespace
