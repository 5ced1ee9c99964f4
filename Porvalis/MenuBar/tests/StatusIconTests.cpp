#include "Porvalis/MenuBar/StatusIcon.h"

#include <gtest/gtest.h>

namespace porvalis {
namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

// Points are given y-down here; the badge's centre is (16.25, 15.75).
TEST(StatusIcon, DrawsTheDotsAndTheBadgeInTheLowerRightAtBothScales) {
    const QColor ink(0x20, 0x40, 0x60);
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const auto px = [scale](qreal points) { return static_cast<int>(points * scale); };
        const auto plain = StatusIcon::draw(false, scale, ink);
        const auto badged = StatusIcon::draw(true, scale, ink);
        EXPECT_EQ(plain.size(), QSize(px(18), px(18)));
        EXPECT_EQ(plain.devicePixelRatio(), scale);

        EXPECT_EQ(plain.pixelColor(px(9), px(9)), ink) << "the middle dot";
        EXPECT_EQ(alphaAt(plain, px(16.25), px(15.75)), 0) << "no badge without one";
        EXPECT_EQ(badged.pixelColor(px(16.25), px(15.75)), ink) << "the badge's centre";
        EXPECT_EQ(alphaAt(badged, px(16.25), px(2.25)), 0) << "nothing in the upper right";
    }
}

TEST(StatusIcon, TheRingCutsASliverFromTheLowerRightDot) {
    // At 2x, pixel 28 spans 14 to 14.5 points: in the ring (1.75 to 2.5 from the badge's centre).
    // Pixel 27 spans 13.5 to 14: inside the dot at (10, 1), half inside the ring.
    const auto plain = StatusIcon::draw(false, 2);
    const auto badged = StatusIcon::draw(true, 2);
    EXPECT_EQ(alphaAt(badged, 28, 31), 0);
    EXPECT_EQ(alphaAt(plain, 27, 31), 255);
    EXPECT_LT(alphaAt(badged, 27, 31), 200);
    EXPECT_GT(alphaAt(badged, 25, 31), 250) << "the rest of the dot stays";
}

TEST(StatusIcon, TheDescriptionNamesTheBadge) {
    EXPECT_EQ(StatusIcon::description("Porvalis", false), "Porvalis");
    EXPECT_EQ(StatusIcon::description("Porvalis", true), "Porvalis, needs attention");
}

TEST(StatusIcon, TheIconHoldsBothScales) {
    const auto icon = StatusIcon::icon(true, QColor(Qt::black));
    EXPECT_EQ(icon.availableSizes().size(), 2);
}

}  // namespace
}  // namespace porvalis
