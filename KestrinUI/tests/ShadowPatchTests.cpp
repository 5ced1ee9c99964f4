#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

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

// A source names its corner, blur and colour, and draws what `draw` draws; other ids draw nothing.
TEST(ShadowPatch, SourceNamesItsImage) {
    const QColor color = QColor::fromRgb(0x2A, 0x21, 0x60, 33);
    const ShadowPatch patch(nullptr);
    const auto source = patch.source(13.6, 10, 21, color);
    EXPECT_EQ(source, QStringLiteral("image://kestrinshadow/14/10/21/212a2160"));
    EXPECT_NE(patch.source(14, 10, 21, QColor(0, 0, 0, 33)), source);
    EXPECT_EQ(ShadowPatch::drawSource(source.mid(QStringLiteral("image://kestrinshadow/").size())),
              ShadowPatch::draw(14, 10, 21, color));
    for (const auto* id : {"", "14/10/21", "a/10/21/212a2160", "14/10/21/nocolour", "14/10/9999/212a2160"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ShadowPatch::drawSource(QString::fromLatin1(id)).isNull());
    }
}

}  // namespace
