#include <gtest/gtest.h>
#include <QQuickItem>
#include <QSignalSpy>

#include "KestrinUI/Core/Token.h"
#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Tokens/Hex.h"
#include "KestrinUI/Tokens/Surface.h"

namespace {

using kestrin::Palette;
using kestrin::ui::Appearance;
using kestrin::ui::Token;

// Puts the desktop's appearance back after a test that forces it.
struct ForcedLook {
    explicit ForcedLook(bool dark) { kestrin::ui::DesktopLook::instance()->setDarkOverride(dark); }
    ~ForcedLook() { kestrin::ui::DesktopLook::instance()->setDarkOverride(QVariant()); }
};

TEST(Tokens, ResolveByAppearanceWithUnknownAsLight) {
    const struct {
        const char* name;
        Token token;
        Palette::Tone dark;
        Palette::Tone light;
    } cases[] = {
        {"ink primary", Token::inkPrimary, {0xFFFFFF, 0.92}, {0x17161F, 1}},
        {"ink secondary", Token::inkSecondary, {0xFFFFFF, 0.62}, {0x000000, 0.62}},
        {"ink tertiary", Token::inkTertiary, {0xFFFFFF, 0.55}, {0x000000, 0.56}},
        {"ink on accent", Token::inkOnAccent, {0x000000, 0.8}, {0xFFFFFF, 1}},
        {"ink danger", Token::inkDanger, {0xFF6B6B, 1}, {0xBE2E28, 1}},
        {"ink on danger", Token::inkOnDanger, {0x000000, 0.8}, {0xFFFFFF, 1}},
        {"card", Token::surfaceCard, {0xFFFFFF, 0.06}, {0xFFFFFF, 0.72}},
        {"card stroke", Token::surfaceCardStroke, {0xFFFFFF, 0.07}, {0x000000, 0.13}},
        {"hairline", Token::surfaceHairline, {0xFFFFFF, 0.07}, {0x000000, 0.08}},
        {"window top", Token::surfaceWindowTop, {0x15132A, 1}, {0xF6F5FB, 1}},
        {"window bottom", Token::surfaceWindowBottom, {0x09080F, 1}, {0xE8E6F0, 1}},
        {"rim light", Token::surfaceRimLight, {0xFFFFFF, 0.12}, {0xFFFFFF, 0.95}},
        {"fill", Token::surfaceFill, {0xFFFFFF, 0.09}, {0x000000, 0.05}},
        {"fill strong", Token::surfaceFillStrong, {0xFFFFFF, 0.16}, {0x000000, 0.10}},
        {"fill edge", Token::surfaceFillEdge, {0xFFFFFF, 0.12}, {0x000000, 0.10}},
        {"shadow, clear in dark", Token::surfaceShadow, {0x000000, 0}, {0x2A2160, 0.13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve(c.token, Appearance::dark), c.dark);
        EXPECT_EQ(resolve(c.token, Appearance::light), c.light);
        EXPECT_EQ(resolve(c.token, Appearance::unknown), c.light);
    }
}

TEST(Tokens, SingletonsRecolourWithTheDesktopWhileHexStaysFixed) {
    const auto fixed = kestrin::ui::hex(0x2A2160, 0.13);
    EXPECT_EQ(fixed, QColor::fromRgbF(0x2A / 255.0f, 0x21 / 255.0f, 0x60 / 255.0f, 0.13f));
    kestrin::ui::Surface surface;
    QSignalSpy changed(&surface, &kestrin::ui::Surface::changed);
    {
        ForcedLook light(false);
        EXPECT_EQ(surface.shadow(), fixed);
    }
    {
        ForcedLook dark(true);
        EXPECT_EQ(surface.shadow().alphaF(), 0);
        EXPECT_EQ(surface.hex(0x2A2160, 0.13), fixed);
        EXPECT_EQ(surface.windowTop(), kestrin::ui::hex(0x15132A, 1));
    }
    EXPECT_GE(changed.count(), 1);
}

TEST(Accent, SameNameIsEqualAndNoChange) {
    auto recoloured = kestrin::AccentPair::orvey();
    recoloured.dark.top = 0x123456;
    const kestrin::ui::Accent original;
    EXPECT_EQ(original, kestrin::ui::Accent(recoloured));
    EXPECT_FALSE(original == kestrin::ui::Accent(kestrin::AccentPair::velvik()));
    EXPECT_EQ(original.name(), "orvey");

    QQuickItem item;
    auto* environment = kestrin::ui::Environment::of(&item);
    QSignalSpy changed(environment, &kestrin::ui::Environment::accentChanged);
    environment->setAccent(kestrin::ui::Accent(recoloured));
    EXPECT_EQ(changed.count(), 0);
    environment->setAccent(kestrin::ui::Accent(kestrin::AccentPair::velvik()));
    EXPECT_EQ(changed.count(), 1);
}

TEST(Accent, ColoursPickTheStopsOfTheAppearance) {
    QQuickItem item;
    auto* environment = kestrin::ui::Environment::of(&item);
    {
        ForcedLook dark(true);
        EXPECT_EQ(environment->accentTop(), kestrin::ui::hex(0x5BF0B4, 1));
        EXPECT_EQ(environment->accentBottom(), kestrin::ui::hex(0x12B07A, 1));
        EXPECT_EQ(environment->accentInk(), kestrin::ui::hex(0x5BF0B4, 1));
    }
    ForcedLook light(false);
    EXPECT_EQ(environment->accentTop(), kestrin::ui::hex(0x0B7A53, 1));
    EXPECT_EQ(environment->accentBottom(), kestrin::ui::hex(0x086A47, 1));
    EXPECT_EQ(environment->accentInk(), kestrin::ui::hex(0x086A47, 1));
}

}  // namespace
