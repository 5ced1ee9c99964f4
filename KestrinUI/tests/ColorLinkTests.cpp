/*
 * Checks how several colour wells share one panel through their links. Opening a link makes it the
 * current one, sets the panel's colour and alpha option and presents the panel; a pick then
 * reaches only the current link. The current link is static state shared by all tests, so each one
 * must leave it empty.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "KestrinUI/Controls/ColorLink.h"

namespace {

using kestrin::ui::ColorLink;
using kestrin::ui::ColorPanel;

// A panel that only counts how often it is brought up.
class FakePanel : public ColorPanel {
public:
    using ColorPanel::ColorPanel;
    int presented = 0;

protected:
    // Counting instead of showing anything lets the tests run without a real colour dialog.
    void present(QObject*) override { ++presented; }
};

TEST(ColorLink, OnlyTheLastWellToOpenThePanelHearsIt) {
    FakePanel panel;
    ColorLink first(&panel);
    ColorLink second(&panel);
    QSignalSpy firstPicks(&first, &ColorLink::picked);
    QSignalSpy secondPicks(&second, &ColorLink::picked);

    first.open(Qt::red, false);
    EXPECT_EQ(panel.color(), QColor(Qt::red));
    panel.pick(Qt::green);
    // Exactly one: setting the panel's colour to red while opening does not count as a pick.
    EXPECT_EQ(firstPicks.count(), 1);

    second.open(Qt::blue, false);
    // Being connected is not enough to hear a pick: the first link stays connected here, yet its
    // count remains 1 after yellow.
    EXPECT_TRUE(first.connected()) << "the first well keeps its connection";
    panel.pick(Qt::yellow);
    EXPECT_EQ(firstPicks.count(), 1);
    ASSERT_EQ(secondPicks.count(), 1);
    EXPECT_EQ(secondPicks.at(0).at(0).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(panel.presented, 2);
    second.stop();
    first.stop();
}

TEST(ColorLink, AClosedWellHearsNothingAndLeavesNoCurrentLink) {
    FakePanel panel;
    QSignalSpy* picks = nullptr;
    {
        ColorLink link(&panel);
        picks = new QSignalSpy(&link, &ColorLink::picked);
        link.open(Qt::red, true);
        link.stop();
        EXPECT_FALSE(link.connected());
        EXPECT_EQ(ColorLink::current(), nullptr);
        panel.pick(Qt::green);
        EXPECT_EQ(picks->count(), 0);
        delete picks;
    }
    // A link destroyed without stop leaves a dangling current reference behind: it must read empty.
    {
        ColorLink link(&panel);
        link.open(Qt::red, true);
    }
    EXPECT_EQ(ColorLink::current(), nullptr);
    // No expectation follows: the pick only has to return without reaching the destroyed link.
    panel.pick(Qt::blue);
}

TEST(ColorLink, ReopeningConnectsOnceAndSetsTheAlphaOptionEachTime) {
    FakePanel panel;
    ColorLink opaque(&panel);
    ColorLink translucent(&panel);
    QSignalSpy picks(&opaque, &ColorLink::picked);

    opaque.open(Qt::red, false);
    EXPECT_FALSE(panel.showsAlpha());
    translucent.open(Qt::red, true);
    EXPECT_TRUE(panel.showsAlpha());
    opaque.open(Qt::red, false);
    EXPECT_FALSE(panel.showsAlpha());
    // This is the third opening of the same link. If each one added a connection, the green pick
    // would arrive three times.
    opaque.open(Qt::red, false);
    panel.pick(Qt::green);
    EXPECT_EQ(picks.count(), 1) << "one connection, one delivery";
    opaque.stop();
    translucent.stop();
}

}  // namespace
