/*
 * Checks how a status mark is put on an icon: a hole is cut into the image, the mark is drawn
 * inside it, and the description names the state. The source icon is one solid colour, so the
 * alpha of single pixels tells icon, hole and mark apart. Positions are written in units of an
 * eighteenth of the side and scaled to pixels.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "KestrinUI/WindowPieces/StatusGlyph.h"
#include "QtPrinters.h"

namespace {

using kestrin::ui::StatusGlyph;
using Mark = StatusGlyph::Mark;

const QColor ink(20, 20, 20);

QImage filledIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(ink);
    return image;
}

// Truncates to the pixel that contains the point: 14.2 units are pixel 14 at side 18 and pixel 28
// at side 36.
int alphaAt(const QImage& image, double x, double y) {
    return qAlpha(image.pixel(static_cast<int>(x), static_cast<int>(y)));
}

TEST(StatusGlyph, WithoutAMarkAnswersTheSameImage) {
    const auto icon = filledIcon(18);
    const auto glyph = StatusGlyph::marked(icon, std::nullopt, "Porvalis", ink);
    // Equal cache keys mean the two images share their pixel data, so nothing was copied or
    // repainted.
    EXPECT_EQ(glyph.image.cacheKey(), icon.cacheKey());
    EXPECT_EQ(glyph.description, "Porvalis");
}

// Probes in y-down pixels: the hole spans x 9.5 to 18.5 and y-down 9.5 to 18.5 units, the dot x
// 11.5 to 17 and y-down 11.5 to 17, the bars x 11.5–13.3 and 14.5–16.3.
TEST(StatusGlyph, CutsAHoleAndDrawsTheMarkInIt) {
    for (const int side : {18, 36}) {
        SCOPED_TRACE(side);
        const double u = side / 18.0;
        const auto attention = StatusGlyph::marked(filledIcon(side), Mark::attention, "Porvalis", ink).image;
        EXPECT_EQ(attention.size(), QSize(side, side));
        EXPECT_EQ(alphaAt(attention, 3 * u, 3 * u), 255) << "outside the hole the icon stays";
        EXPECT_EQ(alphaAt(attention, 14 * u, 10.2 * u), 0) << "the hole above the dot";
        EXPECT_EQ(alphaAt(attention, 10.2 * u, 14 * u), 0) << "the hole left of the dot";
        EXPECT_EQ(alphaAt(attention, 14.2 * u, 14.2 * u), 255) << "the dot's centre";
        // Icon and mark share the same ink, so this shows the mark's colour while the clear pixels
        // around it show that it is separate from the icon.
        EXPECT_EQ(attention.pixelColor(static_cast<int>(14.2 * u), static_cast<int>(14.2 * u)), ink);

        const auto paused = StatusGlyph::marked(filledIcon(side), Mark::paused, "Porvalis", ink).image;
        EXPECT_EQ(alphaAt(paused, 12.4 * u, 14 * u), 255) << "the left bar";
        EXPECT_EQ(alphaAt(paused, 15.4 * u, 14 * u), 255) << "the right bar";
        // Only 1.2 units apart: no whole pixel between them at 18.
        if (side == 36) {
            // The gap runs from 13.3 to 14.5 units. At 36 the probe hits pixel 27, which covers
            // 13.5 to 14 and so lies wholly inside it.
            EXPECT_EQ(alphaAt(paused, 13.9 * u, 14 * u), 0) << "between the bars";
        }
        EXPECT_EQ(alphaAt(paused, 14 * u, 10.2 * u), 0) << "above the bars";
    }
}

TEST(StatusGlyph, DescribesTheMark) {
    const auto icon = filledIcon(18);
    EXPECT_EQ(StatusGlyph::marked(icon, Mark::paused, "Porvalis", ink).description, "Porvalis, paused");
    EXPECT_EQ(StatusGlyph::marked(icon, Mark::attention, "Porvalis", ink).description,
              "Porvalis, needs attention");
    // An empty name does not drop the separator.
    EXPECT_EQ(StatusGlyph::marked(icon, Mark::paused, {}, ink).description, ", paused");
}

}  // namespace
