/*
 * Maps each colour token to a dark and a light tone, then picks one by appearance. Most tones come
 * from the kit's two palettes; the rest are literal pairs of a colour and an opacity.
 */
#include "KestrinUI/Core/Token.h"

#include <stdexcept>

namespace kestrin::ui {
namespace {

struct Tones {
    Palette::Tone dark;
    Palette::Tone light;
};

Tones tonesOf(Token token) {
    const auto& dark = Palette::dark();
    const auto& light = Palette::light();
    switch (token) {
        case Token::inkPrimary:
            return {dark.primary, light.primary};
        case Token::inkSecondary:
            return {dark.secondary, light.secondary};
        case Token::inkTertiary:
            return {dark.tertiary, light.tertiary};
        case Token::inkOnAccent:
            return {dark.onAccent, light.onAccent};
        case Token::inkDanger:
            return {dark.danger, light.danger};
        case Token::inkOnDanger:
            return {{0x000000, 0.8}, {0xFFFFFF, 1}};
        case Token::surfaceCard:
            return {dark.card, light.card};
        case Token::surfaceCardStroke:
            return {dark.cardStroke, light.cardStroke};
        case Token::surfaceHairline:
            return {dark.hairline, light.hairline};
        case Token::surfaceWindowTop:
            // The palettes give the window colours without an opacity, so they are made opaque
            // here.
            return {{dark.windowTop, 1}, {light.windowTop, 1}};
        case Token::surfaceWindowBottom:
            return {{dark.windowBottom, 1}, {light.windowBottom, 1}};
        case Token::surfaceRimLight:
            return {{0xFFFFFF, 0.12}, {0xFFFFFF, 0.95}};
        case Token::surfaceFill:
            // Fills tint what lies beneath: white at 9 % lightens a dark surface, black at 5 %
            // darkens a light one.
            return {{0xFFFFFF, 0.09}, {0x000000, 0.05}};
        case Token::surfaceFillStrong:
            return {{0xFFFFFF, 0.16}, {0x000000, 0.10}};
        case Token::surfaceFillEdge:
            return {{0xFFFFFF, 0.12}, {0x000000, 0.10}};
        case Token::surfaceShadow:
            return {{0x000000, 0}, {0x2A2160, 0.13}};
    }
    // Without a default case, a compiler can warn about a token that has no tones; only a value
    // outside the enumerators gets here.
    throw std::invalid_argument("not a colour token");
}

}  // namespace

Palette::Tone resolve(Token token, Appearance appearance) {
    const auto tones = tonesOf(token);
    return appearance == Appearance::dark ? tones.dark : tones.light;
}

}  // namespace kestrin::ui
