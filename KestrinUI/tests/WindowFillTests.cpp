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
// when shown counts; a see-through window (a visual with alpha, as a blurred window has) is filled
// at its colour's opacity, premultiplied as a compositor reads it, not left to show black.
TEST(WindowFillX11, TheServerShowsTheWindowColourBeforeTheFirstFrame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    const struct {
        const char* name;
        bool madeFirst;
        QColor colour;
        std::uint32_t mask;
        std::uint32_t shown;
    } cases[] = {
        {"native window made when shown", false, QColor(0x2A, 0x6F, 0xDB), 0xFFFFFFu, 0x2A6FDBu},
        {"native window made before the fill", true, QColor(0x2A, 0x6F, 0xDB), 0xFFFFFFu, 0x2A6FDBu},
        {"see-through window, half opaque", false, QColor(0x2A, 0x6F, 0xDB, 0x80), ~0u, 0x8015386Eu},
        {"see-through window, clear", false, QColor(Qt::transparent), ~0u, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickWindow window;
        window.resize(120, 80);
        if (c.colour.alpha() < 255) {
            auto format = window.requestedFormat();
            format.setAlphaBufferSize(8);
            window.setFormat(format);
        }
        window.setColor(QColor(0x20, 0x40, 0x60));
        if (c.madeFirst) window.create();
        WindowFill fill;
        fill.setParentItem(window.contentItem());
        window.setColor(c.colour);
        std::optional<std::uint32_t> first;
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] {
            if (!first) first = support::serverPixelBits(window, {60, 40}).value_or(0xDEADBEEFu);
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 10000));
        EXPECT_EQ(*first & c.mask, c.shown) << std::hex << *first;
    }
}

}  // namespace
