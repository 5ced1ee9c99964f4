#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <optional>

#include "KestrinUI/Backdrop/WindowFill.h"
#include "tests/support/ServerPixel.h"

// These run on an X11 display without a window manager or compositor (see the CMake list), where
// what a window shows before it draws is what the server paints there.
namespace {

using kestrin::ui::WindowFill;

// The window's colour is on screen from its mapping: the first frame, about to be drawn, has drawn
// nothing yet. Whether the native window is made before the fill comes or after, the colour it has
// when shown counts.
TEST(WindowFillX11, TheServerShowsTheWindowColourBeforeTheFirstFrame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    const struct {
        const char* name;
        bool madeFirst;
    } cases[] = {{"native window made when shown", false}, {"native window made before the fill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickWindow window;
        window.resize(120, 80);
        window.setColor(QColor(0x20, 0x40, 0x60));
        if (c.madeFirst) window.create();
        WindowFill fill;
        fill.setParentItem(window.contentItem());
        window.setColor(QColor(0x2A, 0x6F, 0xDB));
        std::optional<std::uint32_t> first;
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] {
            if (!first) first = support::serverPixel(window, {60, 40});
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 10000));
        EXPECT_EQ(*first, 0x2A6FDBu);
    }
}

}  // namespace
