#include <gtest/gtest.h>

#include "KestrinKit/Colors/AccentPair.h"
#include "KestrinKit/Colors/Contrast.h"
#include "KestrinKit/Colors/Palette.h"

using kestrin::AccentPair;
using kestrin::Palette;
namespace Contrast = kestrin::Contrast;

TEST(Contrast, LuminanceAndRatio) {
    EXPECT_DOUBLE_EQ(Contrast::luminance(0xFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(Contrast::luminance(0x000000), 0.0);
    EXPECT_DOUBLE_EQ(Contrast::luminance(0xFF000000), 0.0);
    EXPECT_DOUBLE_EQ(Contrast::luminance(0xAB123456), Contrast::luminance(0x123456));
    // Pure green weighs most; a low channel takes the straight part of the curve.
    EXPECT_DOUBLE_EQ(Contrast::luminance(0x00FF00), 0.7152);
    EXPECT_DOUBLE_EQ(Contrast::luminance(0x0A0000), 0.2126 * (10.0 / 255 / 12.92));

    EXPECT_DOUBLE_EQ(Contrast::ratio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x5A31D4, 0x5A31D4), 1.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x17161F, 0xF6F5FB), Contrast::ratio(0xF6F5FB, 0x17161F));
}

TEST(Contrast, Mix) {
    const struct {
        std::uint32_t first, second;
        double weight;
        std::uint32_t expect;
    } cases[] = {
        {0xFF0000, 0x0000FF, 0.5, 0x800080},  {0x123456, 0xABCDEF, 1.0, 0x123456},
        {0x123456, 0xABCDEF, 0.0, 0xABCDEF},  {0xFF123456, 0x00000000, 1.0, 0x123456},
        {0x000000, 0xFFFFFF, 0.25, 0xBFBFBF}, {0x123456, 0xABCDEF, 7.0, 0x123456},
        {0x123456, 0xABCDEF, -1.0, 0xABCDEF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(Contrast::mix(c.first, c.second, c.weight), c.expect);
    }
}

TEST(Palette, TwoAppearances) {
    EXPECT_EQ(Palette::dark().description(), "dark");
    EXPECT_EQ(Palette::light().description(), "light");
    EXPECT_EQ(Palette::dark().windowTop, 0x15132Au);
    EXPECT_EQ(Palette::dark().onAccent, (Palette::Tone{0x000000, 0.8}));
    EXPECT_EQ(Palette::light().primary, (Palette::Tone{0x17161F, 1.0}));
    EXPECT_EQ(Palette::light().danger, (Palette::Tone{0xBE2E28, 1.0}));
}

TEST(AccentPair, TableAndLookup) {
    const auto all = AccentPair::all();
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front().name, "orvey");
    EXPECT_EQ(all.front(), AccentPair::orvey());
    EXPECT_EQ(all.back(), AccentPair::nimbrel());
    for (const auto& pair : all) {
        SCOPED_TRACE(pair.description());
        EXPECT_EQ(pair.light.bottom, pair.light.ink);
        EXPECT_EQ(AccentPair::named(pair.name), pair);
    }
    EXPECT_NE(AccentPair::pearl().light.bottom, AccentPair::pearl().light.ink);

    EXPECT_EQ(AccentPair::named("velvik"), all[1]);
    EXPECT_EQ(AccentPair::named("velvik").dark, (AccentPair::Stops{0xCDBBFF, 0x9B7DFF, 0xC4AEFF}));
    for (const char* other : {"Velvik", "", "pearl", "velvik "}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(AccentPair::named(other), AccentPair::pearl());
    }
    EXPECT_EQ(AccentPair::pearl().description(), "pearl");
}
