/*
 * Looks up a level's row in a constant table and turns it into what a shadow is drawn with: `of`
 * gives the geometry, `paint` the colour. Both index the table by the same number, after checking
 * its range, so a row out of the enum's order would give a level another one's blur and paint.
 */
#include "KestrinUI/Tokens/ShadowLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

namespace {

struct Level {
    double radius;
    int samples;
    double drop;
    enum class Paint { token, black, accent } paint;
    double light;  // the alpha of black in the light look, or the accent's alpha
    // Read for black only: `paint` uses `light` for the accent in both looks, and neither alpha
    // for the token.
    double dark;
    bool scaled = false;
    bool cached = false;
};

using P = Level::Paint;

// In the order of `Shadow.Level`.
constexpr std::array levels{
    Level{2, 5, 1, P::black, 0.25, 0.25},              // Knob
    Level{10, 21, 3, P::token, 0, 0},                  // Card
    Level{10, 21, 4, P::black, 0.12, 0.12},            // Tile
    Level{14, 29, 6, P::black, 0.14, 0.4},             // Note
    Level{18, 37, 8, P::black, 0.16, 0.45},            // Notice
    Level{18, 37, 8, P::black, 0.35, 0.35},            // Dialog
    Level{30, 61, 10, P::black, 0.4, 0.4},             // Viewer
    Level{6, 13, 2, P::accent, 0.4, 0},                // SwitchGlow
    Level{5, 11, 1, P::accent, 0.3, 0},                // ChipGlow
    Level{4, 13, 0, P::accent, 0.3, 0},                // KnobGlow
    Level{6, 13, 0, P::accent, 0.7, 0},                // FocusedKnobGlow
    Level{4, 9, 0, P::accent, 0.45, 0},                // BarGlow
    Level{6, 13, 2, P::accent, 0.35, 0, false, true},  // BadgeGlow
    Level{6, 17, 2, P::accent, 0.35, 0, false, true},  // TileGlow
    Level{0.12, 0, 0.04, P::black, 0.18, 0.18, true},  // Mark
    Level{8, 17, 2, P::accent, 0.35, 0, false, true},  // Glow
};

}  // namespace

QVariantMap ShadowLevels::of(int level, double width) {
    if (level < 0 || level >= int(levels.size())) return {};
    const auto& l = levels[std::size_t(level)];
    const double unit = l.scaled ? width : 1;
    const double radius = l.radius * unit;
    // A scaled blur takes twice its radius, rounded up, plus one: at width 50 the radius is 0.12 *
    // 50 = 6, giving 13 samples; at width 200 it is 24, and 49 is cut to 32. Other rows state
    // their own count, which need not follow this sum.
    const int samples = l.scaled ? std::min(32, int(std::ceil(2 * radius)) + 1) : l.samples;
    return {{QStringLiteral("radius"), radius},
            {QStringLiteral("samples"), samples},
            {QStringLiteral("drop"), l.drop * unit},
            {QStringLiteral("cached"), l.cached}};
}

QColor ShadowLevels::paint(int level, const QColor& accent, bool dark, const QColor& token) {
    if (level < 0 || level >= int(levels.size())) return Qt::transparent;
    const auto& l = levels[std::size_t(level)];
    switch (l.paint) {
        case P::token:
            // Returned as given, so a change of look shows only through the token the caller
            // passes.
            return token;
        case P::black:
            return hex(0x000000, dark ? l.dark : l.light);
        case P::accent:
            // The level's alpha replaces the accent's own rather than multiplying it.
            return tint(accent, l.light);
    }
    return Qt::transparent;
}

}  // namespace kestrin::ui
