#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <limits>

#include "KestrinUI/Tokens/ShadowPatch.h"

namespace {

using kestrin::ui::ShadowPatch;

struct Patch {
    int corner;
    double radius;
    int samples;
};

// The image must be the nine-patch its users stretch: as large as the border says, clear at the
// corners, the full colour in the middle, mirror-symmetric, and fading outwards along the middle
// row, which is what a stretched middle repeats.
TEST(ShadowPatch, IsASymmetricNinePatchOfTheBlurredShape) {
    const QColor color = QColor::fromRgbF(0.165f, 0.13f, 0.376f, 0.13f);
    for (const auto& p : {Patch{14, 10, 21}, Patch{0, 2, 5}, Patch{8, 6, 13}, Patch{14, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << p.corner << " " << p.radius << " " << p.samples);
        const auto image = ShadowPatch::draw(p.corner, p.radius, p.samples, color);
        const int border = ShadowPatch(nullptr).border(p.corner, p.samples);
        ASSERT_EQ(image.size(), QSize(2 * border + 1, 2 * border + 1));
        const int last = image.width() - 1;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_NEAR(qAlpha(image.pixel(border, border)), 0.13 * 255, 1);
        // Within the painter's rounding: its edges are not exactly mirror images.
        for (int x = 0; x <= last; ++x)
            for (int y = 0; y <= last; ++y) {
                ASSERT_NEAR(qAlpha(image.pixel(x, y)), qAlpha(image.pixel(last - x, y)), 2) << x << "," << y;
                ASSERT_NEAR(qAlpha(image.pixel(x, y)), qAlpha(image.pixel(x, last - y)), 2) << x << "," << y;
            }
        for (int x = 1; x <= border; ++x)
            EXPECT_GE(qAlpha(image.pixel(x, border)), qAlpha(image.pixel(x - 1, border))) << x;
    }
}

// The blur spreads over the kernel's reach beyond the shape and a little inside it, as the
// effect's does: at the shape's straight edge about half the colour, clear only past the reach.
TEST(ShadowPatch, BlurReachesTheKernelRadius) {
    const auto image = ShadowPatch::draw(14, 10, 21, QColor(0, 0, 0));
    const ShadowPatch patch(nullptr);
    const int reach = patch.reach(21);
    const int middle = patch.border(14, 21);
    EXPECT_EQ(reach, 10);
    EXPECT_EQ(qAlpha(image.pixel(0, middle)), 0);
    EXPECT_GT(qAlpha(image.pixel(2, middle)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(reach, middle)), 150, 12);
    EXPECT_EQ(qAlpha(image.pixel(2 * reach + 2, middle)), 255);
}

// A capsule's image is as high as the capsule with its blur, not a square: its rows are the blurred
// capsule's, the same along the middle, and symmetric top to bottom.
TEST(ShadowPatch, CapsuleHasAnImageOfItsOwnHeight) {
    const int height = 28, k = 8;
    const auto image = ShadowPatch::draw(14, 8, 17, QColor(0, 0, 0), height);
    const ShadowPatch patch(nullptr);
    ASSERT_EQ(image.height(), height + 2 * patch.reach(17));
    EXPECT_EQ(image.width(), 2 * patch.border(14, 17) + 1);
    const int middle = image.width() / 2;
    EXPECT_EQ(qAlpha(image.pixel(middle, image.height() / 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(middle, 0)), qAlpha(image.pixel(middle, image.height() - 1)));
    EXPECT_LT(qAlpha(image.pixel(middle, 0)), 20);
    EXPECT_GT(qAlpha(image.pixel(middle, k)), 60);
    EXPECT_EQ(image.pixel(middle, k + 3), image.pixel(middle + 1, k + 3));
}

// Shapes are blurred once and coloured per image: two colours of one shape cover the same pixels,
// and shapes that differ in any measure (here only in height, then in blur) are not mixed up.
TEST(ShadowPatch, ColoursOfOneShapeShareItsCoverage) {
    const auto red = ShadowPatch::draw(6, 8, 17, QColor(200, 0, 0), 26);
    const auto blue = ShadowPatch::draw(6, 8, 17, QColor(0, 0, 200, 128), 26);
    ASSERT_EQ(red.size(), blue.size());
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            ASSERT_NEAR(qAlpha(blue.pixel(x, y)), qAlpha(red.pixel(x, y)) * 128 / 255.0, 1) << x << "," << y;
            ASSERT_EQ(qRed(blue.pixel(x, y)), 0);
        }
    EXPECT_NE(ShadowPatch::draw(6, 8, 17, QColor(200, 0, 0), 12).size(), red.size());
    EXPECT_NE(ShadowPatch::draw(6, 4, 17, QColor(200, 0, 0), 26), red);
}

// A hollow image has the shape, lying `cutDrop` above its shadow, cut out: clear wherever the shape
// lies and the solid image's shadow everywhere else.
TEST(ShadowPatch, HollowImageIsClearUnderTheShapeOnly) {
    const QColor color(0, 0, 0, 89);
    const auto solid = ShadowPatch::draw(18, 18, 37, color);
    const auto hollow = ShadowPatch::draw(18, 18, 37, color, 0, 8);
    ASSERT_EQ(hollow.size(), solid.size());
    // The shape spans 18..91 each way, 8 higher than its shadow: 10..83 down.
    const int middle = solid.width() / 2;
    for (const int at : {20, 30, middle, 81}) {
        SCOPED_TRACE(at);
        EXPECT_GT(qAlpha(solid.pixel(at, middle)), 0);
        EXPECT_EQ(qAlpha(hollow.pixel(at, middle)), 0);
        EXPECT_EQ(qAlpha(hollow.pixel(middle, at)), 0);
    }
    for (const auto& outside : {QPoint(middle, 8), QPoint(middle, 86), QPoint(16, middle), QPoint(93, middle),
                                QPoint(19, 11), QPoint(100, 100)}) {
        SCOPED_TRACE(testing::Message() << outside.x() << "," << outside.y());
        EXPECT_EQ(hollow.pixel(outside), solid.pixel(outside));
    }
    EXPECT_GT(qAlpha(hollow.pixel(middle, 86)), 0);
}

// A source names its corner, blur and colour, and draws what `draw` draws; other ids, and numbers
// that are not finite, draw nothing.
TEST(ShadowPatch, SourceNamesItsImage) {
    const QColor color = QColor::fromRgb(0x2A, 0x21, 0x60, 33);
    const ShadowPatch patch(nullptr);
    const auto source = patch.source(13.6, 10, 21, color);
    EXPECT_EQ(source, QStringLiteral("image://kestrinshadow/14/10/21/212a2160/0"));
    EXPECT_NE(patch.source(14, 10, 21, QColor(0, 0, 0, 33)), source);
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(patch.source(bad, 10, 21, color).isEmpty());
        EXPECT_TRUE(patch.source(14, bad, 21, color).isEmpty());
    }
    const auto id = [](const QString& url) {
        return url.mid(QStringLiteral("image://kestrinshadow/").size());
    };
    EXPECT_EQ(ShadowPatch::drawSource(id(source)), ShadowPatch::draw(14, 10, 21, color));
    EXPECT_EQ(ShadowPatch::drawSource(id(patch.source(14, 8, 17, color, 28))),
              ShadowPatch::draw(14, 8, 17, color, 28));
    const auto hollow = patch.source(14, 10, 21, color, 0, 8);
    EXPECT_EQ(hollow, source + QStringLiteral("/8"));
    EXPECT_EQ(ShadowPatch::drawSource(id(hollow)), ShadowPatch::draw(14, 10, 21, color, 0, 8));
    for (const auto* id :
         {"", "14/10/21/212a2160", "a/10/21/212a2160/0", "14/10/21/nocolour/0", "14/10/9999/212a2160/0",
          "14/10/21/212a2160/-3", "14/10/21/212a2160/99999", "14/nan/21/212a2160/0", "14/inf/21/212a2160/0",
          "14/-inf/21/212a2160/0", "14/-1/21/212a2160/0", "9999/10/21/212a2160/0", "14/10/21/212a2160/0/-8",
          "14/10/21/212a2160/0/x", "14/10/21/212a2160/0/8/1", "14/10/21/212a2160/0/nan"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ShadowPatch::drawSource(QString::fromLatin1(id)).isNull());
    }
}

}  // namespace
