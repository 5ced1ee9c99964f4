#pragma once
#include "KestrinKit/Colors/Palette.h"
#include "KestrinUI/Core/Appearance.h"

namespace kestrin::ui {

// Every colour token of the family look. Ink and most surfaces read the foundation kit's palettes,
// so a palette change reaches them; the two-tone fills and the shadow are fixed here.
enum class Token {
    inkPrimary,
    inkSecondary,
    inkTertiary,
    inkOnAccent,
    inkDanger,
    inkOnDanger,  // text on a danger-coloured fill
    surfaceCard,
    surfaceCardStroke,
    surfaceHairline,
    surfaceWindowTop,
    surfaceWindowBottom,
    surfaceRimLight,
    surfaceFill,
    surfaceFillStrong,
    surfaceFillEdge,
    surfaceShadow,  // clear in dark: cards cast no shadow there
};

// The token's colour and opacity in `appearance`; every appearance but dark gets the light value.
Palette::Tone resolve(Token token, Appearance appearance);

}  // namespace kestrin::ui
