/*
 * Checks how showing and hiding a panel cut into each other. A dismiss starts the fade-out at once
 * and leaves a delayed hide with the scheduler; a later present or dismiss must make that waiting
 * hide harmless. FakeSurface answers the questions about visibility, content and opacity and logs
 * the calls in order, so a test can compare both the sequence and the state left behind. Time
 * passes only when a test advances the clock.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "KestrinUI/Panels/PanelMotion.h"
#include "tests/support/ManualScheduler.h"

// The panel motion on a recording surface and a hand-stepped scheduler: no window, no waiting.
namespace {

using kestrin::ui::ManualScheduler;
using kestrin::ui::PanelMotion;
using namespace std::chrono_literals;
namespace Motion = kestrin::ui::Motion;

// A panel whose animations finish at once, unless `holdFade` keeps a fade where it started.
class FakeSurface : public kestrin::ui::PanelSurface {
public:
    // Dies with the surface, so code that watches this object can tell that the panel is gone.
    QObject owner;
    bool visible = false;
    bool content = true;
    double opacity = 1;
    bool fadingOut = false;
    // In call order. stopGrow and stopFadeOut add no entry, so the expected lists leave them out.
    std::vector<std::string> calls;
    // Starts at a value that is no opacity, so a 0 here proves that fadeIn ran and began from 0.
    double fadeFrom = -1;
    double fadeSeconds = 0;
    double grownFrom = 0;
    QPointF grownAbout;

    QObject* lifetime() override { return &owner; }
    bool isVisible() const override { return visible; }
    bool hasContent() const override { return content; }
    double currentOpacity() const override { return opacity; }
    bool isFadingOut() const override { return fadingOut; }
    void showPanel(bool makeKey) override {
        calls.push_back(makeKey ? "show key" : "show");
        visible = true;
    }
    void hidePanel() override {
        calls.push_back("hide");
        visible = false;
    }
    void fadeIn(double from, const Motion::Animation& timing) override {
        calls.push_back("fade in");
        fadeFrom = from;
        fadeSeconds = timing.duration;
        opacity = 1;
    }
    void grow(double scale, QPointF anchor, const Motion::Animation&) override {
        calls.push_back("grow");
        grownFrom = scale;
        grownAbout = anchor;
    }
    void stopGrow() override {}
    void fadeOut(const Motion::Animation&) override {
        calls.push_back("fade out");
        fadingOut = true;
        // Caught halfway: the test decides when the timer fires.
        opacity = 0.5;
    }
    // Stopping snaps back to full opacity, so the opacity on screen has to be read before this
    // call. The fade-in that starts from 0.5 depends on that order.
    void stopFadeOut() override {
        fadingOut = false;
        opacity = 1;
    }
};

const QPointF topCentre(0.5, 0);

TEST(PanelMotion, PresentFadesAndGrowsAHiddenPanel) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface panel;
    motion.present(panel, true, false, 0.96, topCentre);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"show key", "fade in", "grow"}));
    EXPECT_EQ(panel.fadeFrom, 0);
    EXPECT_DOUBLE_EQ(panel.fadeSeconds, 0.18);
    EXPECT_EQ(panel.grownFrom, 0.96);
    EXPECT_EQ(panel.grownAbout, topCentre);
}

TEST(PanelMotion, PresentOnAShownPanelStartsNothing) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface panel;
    panel.visible = true;
    motion.present(panel, true, false, 0.96, topCentre);
    // The panel is still asked to show and become key, but with no fade or grow.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"show key"}));
}

TEST(PanelMotion, PresentingDuringAFadeOutKeepsThePanel) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface panel;
    panel.visible = true;
    motion.dismiss(panel, false);
    // Makes sure a hide is really waiting; otherwise advancing the clock later would prove
    // nothing.
    ASSERT_EQ(clock->pendingDelayed(), 1u);
    motion.present(panel, true, false, 0.96, topCentre);
    // Carries on from what was on screen when the fade-out was cut short.
    EXPECT_EQ(panel.fadeFrom, 0.5);
    // The hide left by the dismiss would come due here, and must not take the presented panel
    // away.
    clock->advance(PanelMotion::hideDelay);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.opacity, 1);
    EXPECT_FALSE(panel.fadingOut);
}

TEST(PanelMotion, OfTwoDismissesOnlyTheSecondHides) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface panel;
    panel.visible = true;
    // Dismisses at 0 and 100 ms make hides due at 220 and 320 ms. The clock stops at 220, where
    // the first must do nothing, then at 319, and at 320, where the second hides the panel.
    motion.dismiss(panel, false);
    clock->advance(100ms);
    motion.dismiss(panel, false);
    clock->advance(120ms);
    EXPECT_TRUE(panel.visible) << "the first hide is due 220 ms after its dismiss";
    clock->advance(99ms);
    EXPECT_TRUE(panel.visible);
    clock->advance(1ms);
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(panel.opacity, 1) << "back at full opacity for the next present";
}

TEST(PanelMotion, ReducedFadesBrieflyWithoutGrowAndHidesAtOnce) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface panel;
    motion.present(panel, true, true, 0.96, topCentre);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"show key", "fade in"}));
    EXPECT_DOUBLE_EQ(panel.fadeSeconds, 0.1);
    motion.dismiss(panel, true);
    EXPECT_FALSE(panel.visible);
    // An empty queue shows that the hide ran inside dismiss and not as a delayed task.
    EXPECT_EQ(clock->pendingDelayed(), 0u);
}

TEST(PanelMotion, EdgeCasesHideAtOnceOrShowNothing) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    FakeSurface hidden;
    // A panel that is already hidden has nothing to fade, so it is hidden directly and nothing is
    // scheduled.
    motion.dismiss(hidden, false);
    EXPECT_EQ(hidden.calls, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(clock->pendingDelayed(), 0u);

    FakeSurface empty;
    empty.content = false;
    motion.present(empty, true, false, 0.96, topCentre);
    EXPECT_TRUE(empty.calls.empty());
    EXPECT_FALSE(empty.visible);
    // Both calls count, even the present that showed nothing.
    EXPECT_EQ(motion.generation(), 2);
}

TEST(PanelMotion, ALateHideForAGonePanelDoesNothing) {
    const auto clock = std::make_shared<ManualScheduler>();
    PanelMotion motion(clock);
    auto panel = std::make_unique<FakeSurface>();
    panel->visible = true;
    motion.dismiss(*panel, false);
    // With the surface gone there is no value left to compare. The test is that the waiting hide,
    // when it comes due, does not reach into freed memory.
    panel.reset();
    clock->advance(PanelMotion::hideDelay);
}

}  // namespace
