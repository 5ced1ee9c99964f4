/*
 * Checks the text and button state of a bulk bar in its two forms: one counts ticked rows, the
 * other a selection. Static functions build both from plain values, so the tests need no view.
 */
#include <gtest/gtest.h>

#include "KestrinUI/ListPieces/BulkBarFields.h"

namespace {

using kestrin::ui::BulkBarFields;

TEST(BulkBarFields, TicksFormCountsTickedRows) {
    const struct {
        const char* name;
        qint64 ticked, total;
        // Without a size the line ends at "ticked", with no trailing comma.
        std::optional<QString> size;
        BulkBarFields::Untick untick;
        QString line, untickTitle;
        bool canUntick;
    } cases[] = {
        {"nothing ticked", 0, 12, std::nullopt, BulkBarFields::Untick::all, "0 of 12 ticked", "Untick All",
         false},
        {"with a size", 3, 10, "1.2 MB", BulkBarFields::Untick::shown, "3 of 10 ticked, 1.2 MB",
         "Untick All Shown", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fields = BulkBarFields::ticks(c.ticked, c.total, c.size, c.untick);
        EXPECT_EQ(fields.line, c.line);
        EXPECT_EQ(fields.untickTitle, c.untickTitle);
        EXPECT_EQ(fields.canUntick, c.canUntick);
        EXPECT_TRUE(fields.tickButtons);
        EXPECT_EQ(fields.actionsShown, 0);
    }
    EXPECT_DOUBLE_EQ(BulkBarFields::lineGap(true), 4);
    EXPECT_DOUBLE_EQ(BulkBarFields::lineGap(false), 0);
}

// The cap applies to the second argument: 5 actions are cut to 3, while 2 stay 2 even with one
// item selected. The untick title is still filled in although this form cannot untick.
TEST(BulkBarFields, SelectedFormShowsAtMostThreeActions) {
    const auto five = BulkBarFields::selected(5, 5);
    EXPECT_EQ(five.line, "5 selected");
    EXPECT_EQ(five.actionsShown, 3);
    EXPECT_FALSE(five.tickButtons);
    EXPECT_FALSE(five.canUntick);
    EXPECT_EQ(five.untickTitle, "Untick All");
    EXPECT_EQ(BulkBarFields::selected(1, 2).actionsShown, 2);
}

}  // namespace
