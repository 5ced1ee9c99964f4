/*
 * Checks how a card view becomes the look of its main control. The helper card builds views that
 * differ only in control and progress value, and MainControlLook::make maps them. One table covers
 * the controls drawn as buttons, and none, in both sizes; the other covers the progress ring with
 * its size, state and texts.
 */
#include <gtest/gtest.h>

#include "Porvalis/Pieces/MainControlLook.h"

namespace porvalis {
namespace {

// State line and label are the same for every control, so a difference in the result comes from
// the control or the progress value. Leaving out the progress value makes the state line the
// ring's description.
CardView card(CardView::Control control, std::optional<std::string> progress = std::nullopt) {
    CardView view;
    view.stateLine = "Downloading 40%";
    view.control = std::move(control);
    view.controlLabel = "Stop installing Velvik";
    view.progressValue = std::move(progress);
    return view;
}

TEST(MainControlLook, EveryControlLargeAndSmall) {
    const struct {
        const char* name;
        CardView::Control control;
        const char* kind;
        const char* title;
        bool prominent;
    } cases[] = {
        {"install", CardView::Control::install(), "install", "Install", false},
        {"open", CardView::Control::open(), "open", "Open", true},
        {"update", CardView::Control::update(), "update", "Update", true},
        {"try again", CardView::Control::tryAgain(), "tryAgain", "Try Again", false},
        {"none", CardView::Control::none(), "none", "", false},
    };
    for (const auto& c : cases) {
        // Size may change nothing but the large flag for these controls, so both sizes share one
        // row of expectations.
        for (const bool large : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (large ? " large" : " small"));
            const auto made = MainControlLook::make(card(c.control), large);
            EXPECT_EQ(made.kind, c.kind);
            EXPECT_EQ(made.title, c.title);
            EXPECT_EQ(made.prominent, c.prominent);
            EXPECT_EQ(made.large, large);
            // 0 means that no ring is drawn.
            EXPECT_EQ(made.ringSize, 0);
            EXPECT_TRUE(made.enabled);
            // The name is the view's label passed through as it is, even where the control has
            // nothing to stop.
            EXPECT_EQ(made.name, "Stop installing Velvik");
        }
    }
}

TEST(MainControlLook, RingsTheirSizeStateAndDescription) {
    const struct {
        const char* name;
        CardView view;
        bool large;
        // The ring measures 28 when small and 34 when large.
        double size;
        bool enabled;
        const char* tooltip;
        const char* description;
        // An invalid QVariant stands for unknown progress, which keeps it apart from a fraction of
        // 0.
        QVariant fraction;
    } cases[] = {
        {"stoppable, small", card(CardView::Control::ring(0.4, true), "40 percent"), false, 28, true, "Stop",
         "40 percent", 0.4},
        {"stoppable, large", card(CardView::Control::ring(0.4, true), "40 percent"), true, 34, true, "Stop",
         "40 percent", 0.4},
        {"unstoppable: disabled, no tooltip", card(CardView::Control::ring(0.4, false), "40 percent"), false,
         28, false, "", "40 percent", 0.4},
        {"no progress value: the state line", card(CardView::Control::ring(std::nullopt, true)), true, 34,
         true, "Stop", "Downloading 40%", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = MainControlLook::make(c.view, c.large);
        EXPECT_EQ(made.kind, "ring");
        EXPECT_EQ(made.title, "");
        EXPECT_EQ(made.ringSize, c.size);
        EXPECT_EQ(made.enabled, c.enabled);
        // One column serves both flags: a ring can be pressed exactly when it can be stopped.
        EXPECT_EQ(made.stoppable, c.enabled);
        EXPECT_EQ(made.tooltip, c.tooltip);
        // The progress value wins when there is one: "40 percent" and not "Downloading 40%".
        EXPECT_EQ(made.description, c.description);
        EXPECT_EQ(made.fraction, c.fraction);
    }
}

}  // namespace
}  // namespace porvalis
