#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <limits>

#include "KestrinUI/Tokens/RimPatch.h"

namespace {

using kestrin::ui::RimPatch;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Eight bits a channel, as a source names them.
const QColor top(255, 255, 255, 242);
const QColor bottom(0, 0, 0, 33);

// Rims of one height share an image whatever their width; the image holds the two corners and one
// middle column, which is what stretching repeats. A shape no wider than that is its own image.
TEST(RimPatch, RimsOfOneHeightShareOneNarrowImage) {
    const RimPatch patch(nullptr);
    const auto wide = patch.source(520.4, 180, 14, 1, 180, top, bottom);
    EXPECT_EQ(wide, QStringLiteral("image://kestrinrim/29/180/14/1/180/f2ffffff/21000000"));
    EXPECT_EQ(patch.source(300, 180.2, 14, 1, 180, top, bottom), wide);
    EXPECT_NE(patch.source(300, 181, 14, 1, 181, top, bottom), wide);
    EXPECT_EQ(patch.border(520, 180, 14), 14);
    // The corner is capped at half the shorter side, as the shape draws it.
    EXPECT_EQ(patch.source(300, 20, 14, 1, 20, top, bottom),
              QStringLiteral("image://kestrinrim/21/20/10/1/20/f2ffffff/21000000"));
    EXPECT_EQ(patch.border(20, 180, 14), 0);
    EXPECT_TRUE(patch.source(20, 180, 14, 1, 180, top, bottom)
                    .startsWith(QStringLiteral("image://kestrinrim/20/180/")));
    for (const auto size : {QSizeF(2, 180), QSizeF(300, 2), QSizeF(0, 0), QSizeF(300, 99999),
                            QSizeF(nan, 180), QSizeF(300, inf), QSizeF(1e300, 180)})
        EXPECT_TRUE(patch.source(size.width(), size.height(), 14, 1, 180, top, bottom).isEmpty())
            << size.width() << "x" << size.height();
    EXPECT_TRUE(patch.source(300, 180, 14, 0, 180, top, bottom).isEmpty());
    // Only corners of up to 128 have an image: a wider one could be as wide as the window.
    EXPECT_TRUE(patch.source(300, 300, 150, 1, 300, top, bottom).isEmpty());
    for (const double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(patch.source(300, 180, bad, 1, 180, top, bottom).isEmpty());
        EXPECT_TRUE(patch.source(300, 180, 14, bad, 180, top, bottom).isEmpty());
        EXPECT_TRUE(patch.source(300, 180, 14, 1, bad, top, bottom).isEmpty());
    }
}

// The band runs along the border only, in the top colour at the top and the bottom colour from
// `gradientEnd` down, rounded off at the corners, the same on both sides.
TEST(RimPatch, BandFollowsTheBorderWithTheGradient) {
    const auto image = RimPatch::draw(29, 100, 14, 1, 50, top, bottom);
    ASSERT_EQ(image.size(), QSize(29, 100));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(14, 50)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(14, 0)), 242, 8);
    EXPECT_NEAR(qAlpha(image.pixel(0, 60)), 33, 2);
    EXPECT_NEAR(qAlpha(image.pixel(14, 99)), 33, 2);
    EXPECT_EQ(qRed(image.pixel(14, 99)), 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 29; ++x)
            ASSERT_NEAR(qAlpha(image.pixel(x, y)), qAlpha(image.pixel(28 - x, y)), 2) << x << "," << y;
}

// A source draws what `draw` draws; ids of another form, with a number that is not finite, or of a
// shape too small or too large for the band, draw nothing.
TEST(RimPatch, SourceNamesItsImage) {
    const auto source = RimPatch(nullptr).source(400, 120, 14, 1, 60, top, bottom);
    EXPECT_EQ(RimPatch::drawSource(source.mid(QStringLiteral("image://kestrinrim/").size())),
              RimPatch::draw(29, 120, 14, 1, 60, top, bottom));
    for (const auto* id : {"", "29/120/14/1/60/f2ffffff", "a/120/14/1/60/f2ffffff/21000000",
                           "29/120/14/1/60/nocolour/21000000", "2/120/14/1/60/f2ffffff/21000000",
                           "29/99999/14/1/60/f2ffffff/21000000", "29/120/14/0/60/f2ffffff/21000000",
                           "29/120/nan/1/60/f2ffffff/21000000", "29/120/14/nan/60/f2ffffff/21000000",
                           "29/120/14/1/nan/f2ffffff/21000000", "29/120/inf/1/60/f2ffffff/21000000",
                           "29/120/14/inf/60/f2ffffff/21000000", "29/120/14/1/-inf/f2ffffff/21000000",
                           "-29/120/14/1/60/f2ffffff/21000000", "29/120/14/-1/60/f2ffffff/21000000",
                           "8192/8192/4096/1/60/f2ffffff/21000000", "259/8192/129/1/60/f2ffffff/21000000"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(RimPatch::drawSource(QString::fromLatin1(id)).isNull());
    }
}

}  // namespace
