// The glass card's fill on a display, where the window's pixels are composited as a user sees them:
// over a plain backdrop the card reads its token's alpha, light and dark, not a second coat of it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <memory>

#include "KestrinUI/Tokens/DesktopLook.h"

namespace {

using kestrin::ui::DesktopLook;

TEST(GlassCardOnScreen, FillReadsTheTokensAlphaOverTheBackdrop) {
    const QColor backdrop(64, 64, 64);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        DesktopLook::instance()->setDarkOverride(dark);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport KestrinUI\n"
            "Window { width: 320; height: 220; visible: true; color: '#404040'\n"
            "  readonly property color card: Surface.card\n"
            "  GlassCard { x: 60; y: 50; width: 200; height: 120 } }",
            QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto card = window->property("card").value<QColor>();
        QImage image;
        // The light look's shadow image arrives a frame or two after the first; the dark look has none.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            image = window->grabWindow();
            return !image.isNull() && (dark || image.pixelColor(60 + 100, 50 + 120 + 6) != backdrop);
        }));
        // The light look's shadow lies under the card too, darkening it by a unit or two.
        const auto seen = image.pixelColor(60 + 100, 50 + 60);
        const auto over = [&](double token, double under) {
            return token * card.alphaF() + under * (1 - card.alphaF());
        };
        EXPECT_NEAR(seen.red(), over(card.red(), backdrop.red()), 4);
        EXPECT_NEAR(seen.green(), over(card.green(), backdrop.green()), 4);
        EXPECT_NEAR(seen.blue(), over(card.blue(), backdrop.blue()), 4);
    }
    DesktopLook::instance()->setDarkOverride({});
}

}  // namespace
