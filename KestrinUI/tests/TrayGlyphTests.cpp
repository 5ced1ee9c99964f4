#include <gtest/gtest.h>

#include <QImage>
#include <QSystemTrayIcon>

#include "KestrinUI/Environment/DesktopLook.h"
#include "KestrinUI/Tokens/Ink.h"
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

// As 8-bit colour: what an icon keeps.
QRgb drawnAt(const QSystemTrayIcon& icon, int x, int y) {
    return icon.icon().pixmap(18, 18).toImage().pixelColor(x, y).rgba();
}

QRgb primaryInk() {
    return kestrin::ui::Ink().primary().rgba();
}

TEST(TrayGlyph, DrawsInTheLooksInkAndAgainWhenItFlips) {
    QImage shape(18, 18, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::black);
    QSystemTrayIcon icon;
    const LookOverride light(false);
    TrayGlyph glyph(&icon, shape, "Porvalis");
    EXPECT_EQ(drawnAt(icon, 3, 3), primaryInk());
    const QRgb lightInk = drawnAt(icon, 3, 3);
    EXPECT_EQ(icon.toolTip(), "Porvalis");

    glyph.setMark(Mark::paused);
    EXPECT_EQ(icon.toolTip(), "Porvalis, paused");
    EXPECT_EQ(qAlpha(drawnAt(icon, 14, 10)), 0) << "the mark's hole";

    DesktopLook::instance()->setDarkOverride(true);
    EXPECT_NE(drawnAt(icon, 3, 3), lightInk);
    EXPECT_EQ(drawnAt(icon, 3, 3), primaryInk());
    EXPECT_EQ(icon.toolTip(), "Porvalis, paused") << "the mark stays through the flip";
}

}  // namespace
