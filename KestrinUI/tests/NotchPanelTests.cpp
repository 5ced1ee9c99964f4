/*
 * Checks the notch panel's flags, colour and level offset on a window that is never shown, then,
 * where an X11 display is available, the properties the shown window ends up with.
 */
#include "KestrinUI/Notch/NotchPanel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <algorithm>

#include "KestrinUI/X11/X11Props.h"

namespace {

using kestrin::ui::NotchPanel;
namespace X11Props = kestrin::ui::X11Props;

TEST(NotchPanel, IsAFramelessToolThatTakesNoFocus) {
    NotchPanel panel;
    const auto flags = panel.flags();
    for (const auto flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(flags.testFlag(flag));
    }
    EXPECT_EQ(panel.color(), QColor(Qt::transparent));
    panel.setLevelOffset(-1);
    EXPECT_EQ(panel.levelOffset(), 0) << "offsets are never negative";
    panel.setLevelOffset(3);
    EXPECT_EQ(panel.levelOffset(), 3);
}

TEST(NotchPanelX11, StaysAboveAndWithAllSpacesOnEveryDesktop) {
    if (!X11Props::available()) GTEST_SKIP() << "needs an X11 display";
    NotchPanel panel;
    panel.setGeometry(600, 0, 200, 32);
    panel.setAllSpaces(true);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The X server handles requests asynchronously, so the properties are read only after the
    // window is exposed and the connection synced.
    X11Props::sync();
    const auto id = static_cast<X11Props::Window>(panel.winId());
    const auto states = X11Props::atoms(id, "_NET_WM_STATE");
    // The property is a list of atoms, so the wanted one is searched for among them.
    EXPECT_NE(std::find(states.begin(), states.end(), X11Props::atom("_NET_WM_STATE_ABOVE")), states.end());
    // By the EWMH standard, this desktop number means all desktops.
    EXPECT_EQ(X11Props::cardinal(id, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
}

}  // namespace
