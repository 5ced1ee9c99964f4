#include <gtest/gtest.h>

#include <QImage>
#include <QSystemTrayIcon>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/WindowPieces/TrayGlyph.h"
#include "QtPrinters.h"

namespace {

using kestrin::ui::DesktopLook;
using kestrin::ui::TrayGlyph;
using Mark = kestrin::ui::StatusGlyph::Mark;

// Puts the desktop's own look back however the test ends.
struct LookOverride {
    explicit LookOverride(bool dark) { DesktopLook::instance()->setDarkOverride(dark); }
    ~LookOverride() { DesktopLook::instance()->setDarkOverride(QVariant()); }
};

QColor drawnAt(const QSystemTrayIcon& icon, int x, int y) {
    return icon.icon().pixmap(18, 18).toImage().pixelColor(x, y);
}

// Offscreen there is no tray manager to give a colour: the icon takes the outlined form, the same
// in both looks, and keeps its mark through a flip.
TEST(TrayGlyph, WithoutATrayColourDrawsOneOutlinedFormInBothLooks) {
    QImage shape(18, 18, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    for (int y = 2; y < 16; ++y)
        for (int x = 2; x < 16; ++x) shape.setPixelColor(x, y, Qt::black);
    QSystemTrayIcon icon;
    const LookOverride light(false);
    TrayGlyph glyph(&icon, shape, "Porvalis");
    EXPECT_GT(drawnAt(icon, 5, 5).lightness(), 220);
    EXPECT_LT(drawnAt(icon, 1, 5).lightness(), 60);
    const QRgb lightFill = drawnAt(icon, 5, 5).rgba();
    EXPECT_EQ(icon.toolTip(), "Porvalis");

    const QImage plain = icon.icon().pixmap(18, 18).toImage();

    glyph.setMark(Mark::paused);
    EXPECT_EQ(icon.toolTip(), "Porvalis, paused");
    const QImage marked = icon.icon().pixmap(18, 18).toImage();
    EXPECT_NE(marked, plain);

    DesktopLook::instance()->setDarkOverride(true);
    EXPECT_EQ(drawnAt(icon, 5, 5).rgba(), lightFill);
    EXPECT_EQ(icon.toolTip(), "Porvalis, paused") << "the mark stays through the flip";
    EXPECT_EQ(icon.icon().pixmap(18, 18).toImage(), marked);
}

}  // namespace
