/*
 * Reads back single pixels of the icon that `TrayGlyph` gives a `QSystemTrayIcon` and compares
 * them with what the tray manager published. Each loop pass sets up the manager first, then the
 * look, then the icon and its glyph. They are destroyed in reverse at the end of the pass, so the
 * next one starts with no override and no selection owner.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QSystemTrayIcon>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/WindowPieces/TrayGlyph.h"
#include "KestrinUI/WindowPieces/TrayInk.h"
#include "KestrinUI/tests/tray/FakeTrayManager.h"

// Tray icons beside a fake XEmbed tray manager on a virtual X11 display: the icon follows the
// panel's colour hint, not the application's look.
namespace {

using kestrin::ui::DesktopLook;
using kestrin::ui::TrayGlyph;
using kestrin::ui::TrayInk;
using kestrin::ui::test::FakeTrayManager;

// Forces one look for a scope; the invalid `QVariant` takes the override away again.
struct LookOverride {
    explicit LookOverride(bool dark) { DesktopLook::instance()->setDarkOverride(dark); }
    ~LookOverride() { DesktopLook::instance()->setDarkOverride(QVariant()); }
};

// A black square over pixels 4 to 13 each way on a clear 18 by 18 image: (8, 8) is inside it, (1,
// 1) well outside, and (3, 8) just beyond its left edge.
QImage square() {
    QImage shape(18, 18, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    for (int y = 4; y < 14; ++y)
        for (int x = 4; x < 14; ++x) shape.setPixelColor(x, y, Qt::black);
    return shape;
}

QColor drawnAt(const QSystemTrayIcon& icon, int x, int y) {
    return icon.icon().pixmap(18, 18).toImage().pixelColor(x, y);
}

TEST(TrayInk, FollowsTheTrayManagersColourInEitherLook) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const struct {
        const char* name;
        QColor foreground;
    } panels[] = {
        {"light panel", QColor(25, 25, 30)},
        {"dark panel", QColor(240, 240, 236)},
    };
    for (const auto& panel : panels) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(panel.name) + (dark ? " under the dark look" : " under the light look"));
            const FakeTrayManager manager(panel.foreground);
            // Checks the hint by itself first, so that a wrong pixel below points at the drawing
            // and not at the reading of the colours.
            ASSERT_EQ(TrayInk::trayForeground(), panel.foreground);
            const LookOverride look(dark);
            QSystemTrayIcon icon;
            TrayGlyph glyph(&icon, square(), "Porvalis");
            EXPECT_EQ(drawnAt(icon, 8, 8).rgb(), panel.foreground.rgb());
            EXPECT_EQ(drawnAt(icon, 1, 1).alpha(), 0);
        }
    }
}

TEST(TrayInk, WithoutColoursTheIconIsOutlinedToReadOnAnyPanel) {
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "a tray manager giving no colours" : "no tray manager");
        // Declared outside the `if` so that the manager lives until the pass ends.
        std::optional<FakeTrayManager> manager;
        if (withManager) manager.emplace(std::nullopt);
        EXPECT_EQ(TrayInk::trayForeground(), std::nullopt);
        const LookOverride look(true);
        QSystemTrayIcon icon;
        TrayGlyph glyph(&icon, square(), "Porvalis");
        EXPECT_GT(drawnAt(icon, 8, 8).lightness(), 220) << "the fill";
        // The shape is clear at (3, 8), so a dark, mostly opaque pixel there can only come from
        // the added outline.
        EXPECT_LT(drawnAt(icon, 3, 8).lightness(), 60) << "the outline";
        EXPECT_GT(drawnAt(icon, 3, 8).alpha(), 160);
        EXPECT_EQ(drawnAt(icon, 1, 1).alpha(), 0);
    }
}

}  // namespace
