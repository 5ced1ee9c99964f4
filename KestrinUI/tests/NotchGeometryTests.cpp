/*
 * Checks the notch geometry as plain numbers: where the fallback is centred, how tall it is, and
 * the rectangles hung from its centre line. The current geometry is read from the primary screen,
 * so a QGuiApplication must be running.
 */
#include "KestrinUI/Notch/NotchGeometry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "KestrinUI/Core/YFlip.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::NotchGeometry;

TEST(NotchGeometry, TheFallbackSitsAtTheTopCentreOfTheScreen) {
    struct Case {
        const char* what;
        std::optional<QRectF> screen;
        qreal inset;
        NotchGeometry expected;
    };
    // The centre is the screen's left edge plus half its width: 1920 + 1280 / 2 = 2560. An inset
    // of 0 leaves the height at 24, while 32 is taken as the height.
    const std::vector<Case> cases{
        {"no screen, no panel", std::nullopt, 0, {QRectF(0, 0, 1440, 900), 720, QSizeF(24, 24), false}},
        {"second screen with a panel",
         QRectF(1920, 0, 1280, 1024),
         32,
         {QRectF(1920, 0, 1280, 1024), 2560, QSizeF(24, 32), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NotchGeometry::fallback(c.screen, c.inset), c.expected);
    }

    const auto now = NotchGeometry::current();
    EXPECT_FALSE(now.hasNotch);
    EXPECT_EQ(now.screen, QRectF(QGuiApplication::primaryScreen()->geometry()));
    EXPECT_EQ(now.notch.width(), 24);
}

TEST(NotchGeometry, RectanglesHangFromTheTopEdge) {
    const auto geometry = NotchGeometry::fallback(QRectF(0, 0, 1440, 900), 0);
    // Centred on 720: 720 - 24 / 2 = 708.
    EXPECT_EQ(geometry.notchRect(), QRectF(708, 0, 24, 24));
    const auto hanging = geometry.rect(200, 32);
    EXPECT_EQ(hanging, QRectF(620, 0, 200, 32));
    // In a bottom-left space whose top is at 900, the same rectangle runs from 868 to 900.
    const auto up = kestrin::ui::yFlipped(hanging, 900);
    // QRectF calls the smaller y its top, so after the flip top() is the lower edge on screen.
    EXPECT_EQ(up.top(), 868);
    EXPECT_EQ(up.bottom(), 900);
    EXPECT_EQ(up.center().x(), geometry.centerX);
}

}  // namespace
