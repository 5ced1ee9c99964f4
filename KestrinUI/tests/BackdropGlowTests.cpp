#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "KestrinUI/Backdrop/BackdropGlow.h"

namespace {

using kestrin::ui::BackdropGlow;

QImage painted(BackdropGlow& glow) {
    QImage image(int(glow.width()), int(glow.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glow.paint(&painter);
    return image;
}

// The glow is strongest at the top edge's middle, fades out from there and is clear beyond its
// reach of 420 points from a centre 5 % of the height above the top edge; it paints nothing else.
TEST(BackdropGlow, FadesFromAboveTheTopEdgeToClear) {
    BackdropGlow glow;
    glow.setSize({940, 660});
    glow.setColor(QColor(255, 0, 0, 56));
    const auto image = painted(glow);
    const int top = qAlpha(image.pixel(470, 0));
    // 33 points below the centre: 7 % of the way to clear.
    EXPECT_NEAR(top, 52, 2);
    EXPECT_GT(top, qAlpha(image.pixel(470, 200)));
    EXPECT_GT(qAlpha(image.pixel(470, 200)), 0);
    EXPECT_EQ(qAlpha(image.pixel(470, 390)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(470, 659)), 0);
    EXPECT_EQ(qAlpha(image.pixel(300, 100)), qAlpha(image.pixel(640, 100)));
}

// Screened, it paints the backdrop's gradient and lightens it where the glow falls, never darkens.
TEST(BackdropGlow, ScreenedPaintsTheGradientLightenedByTheGlow) {
    BackdropGlow glow;
    glow.setSize({940, 660});
    glow.setColor(QColor(0, 0, 255, 77));
    glow.setScreen(true);
    glow.setTopColor(QColor(40, 40, 40));
    glow.setBottomColor(QColor(10, 10, 10));
    const auto image = painted(glow);
    EXPECT_EQ(image.pixel(0, 0), QColor(40, 40, 40).rgba());
    EXPECT_EQ(qAlpha(image.pixel(470, 659)), 255);
    EXPECT_LE(qRed(image.pixel(470, 659)), 11);
    const auto lit = image.pixel(470, 0);
    EXPECT_GT(qBlue(lit), 40 + 40);
    EXPECT_EQ(qRed(lit), 40);
}

}  // namespace
