#include <gtest/gtest.h>

#include <QColor>
#include <QVariantMap>

#include "KestrinUI/Tokens/ShadowLevels.h"

namespace {

using kestrin::ui::ShadowLevels;

// Levels by their place in `Shadow.Level`.
constexpr int card = 1, note = 3, chipGlow = 8, mark = 14;

// A level's blur and drop stand as they are, whatever the width, except a scaled level's, which
// grow with it and take the usual taps for their blur, at most 32.
TEST(ShadowLevels, ScaledLevelsGrowWithTheirWidth) {
    struct Case {
        int level;
        double width, radius;
        int samples;
        double drop;
    };
    for (const auto& c : {Case{card, 28, 10, 21, 3}, Case{card, 400, 10, 21, 3},
                          Case{mark, 28, 3.36, 8, 1.12}, Case{mark, 200, 24, 32, 8}}) {
        SCOPED_TRACE(c.level * 1000 + int(c.width));
        const auto values = ShadowLevels::of(c.level, c.width);
        EXPECT_DOUBLE_EQ(values.value("radius").toDouble(), c.radius);
        EXPECT_EQ(values.value("samples").toInt(), c.samples);
        EXPECT_DOUBLE_EQ(values.value("drop").toDouble(), c.drop);
    }
    EXPECT_TRUE(ShadowLevels::of(-1, 28).isEmpty());
    EXPECT_TRUE(ShadowLevels::of(99, 28).isEmpty());
}

// The paint: the token, black deeper in the dark look, or the accent at the level's alpha.
TEST(ShadowLevels, PaintFollowsTheLookAndTheAccent) {
    const QColor accent(0x30, 0xC0, 0x80), token(0x2A, 0x21, 0x60, 33);
    EXPECT_EQ(ShadowLevels::paint(card, accent, false, token), token);
    EXPECT_NEAR(ShadowLevels::paint(note, accent, false, token).alphaF(), 0.14, 0.001);
    EXPECT_NEAR(ShadowLevels::paint(note, accent, true, token).alphaF(), 0.4, 0.001);
    EXPECT_EQ(ShadowLevels::paint(note, accent, true, token).rgb(), QColor(Qt::black).rgb());
    const auto glow = ShadowLevels::paint(chipGlow, accent, true, token);
    EXPECT_EQ(glow.rgb(), accent.rgb());
    EXPECT_NEAR(glow.alphaF(), 0.3, 0.001);
    EXPECT_EQ(ShadowLevels::paint(99, accent, false, token).alpha(), 0);
}

}  // namespace
