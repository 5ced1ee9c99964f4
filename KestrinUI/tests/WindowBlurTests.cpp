#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "KestrinUI/Backdrop/WindowBlur.h"

// These run on an X11 display without a window manager (see the CMake list): the test plays the
// window manager's part by writing _NET_SUPPORTED on the root window itself.
namespace {

using kestrin::ui::WindowBlur;

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name) {
    auto* c = connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply->atom;
}

xcb_window_t root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// Lists `atoms` as the window manager's supported features for the test's lifetime.
struct Supported {
    explicit Supported(const std::vector<xcb_atom_t>& atoms) {
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, root(), atom("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_aux_sync();
    }
    ~Supported() {
        xcb_delete_property(connection(), root(), atom("_NET_SUPPORTED"));
        xcb_aux_sync();
    }
    static void xcb_aux_sync() {
        auto* c = connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
};

bool asksForBlur(const QQuickWindow& window) {
    auto* c = connection();
    const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                         atom("_KDE_NET_WM_BLUR_BEHIND_REGION"), XCB_ATOM_CARDINAL, 0, 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    return reply && reply->type == XCB_ATOM_CARDINAL;
}

TEST(WindowBlurX11, AsksForBlurWhenTheWindowManagerOffersIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    const Supported supported({atom("_NET_WM_NAME"), atom("_KDE_NET_WM_BLUR_BEHIND_REGION")});
    ASSERT_TRUE(WindowBlur::desktopOffersBlur());

    QQuickWindow window;
    const QColor own = window.color();
    WindowBlur blur;
    blur.setWanted(true);
    blur.setParentItem(window.contentItem());
    window.show();
    EXPECT_TRUE(blur.available());
    EXPECT_EQ(window.format().alphaBufferSize(), 8);
    EXPECT_EQ(window.color().alpha(), 0);
    EXPECT_TRUE(asksForBlur(window));

    blur.setWanted(false);
    EXPECT_FALSE(asksForBlur(window));
    EXPECT_EQ(window.color(), own);
}

// A colour the window is given while blurred (a binding that follows the look) waits for the blur
// to go, so it neither hides the blur nor is lost.
TEST(WindowBlurX11, KeepsAColourGivenWhileBlurredForWhenTheBlurGoes) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    const Supported supported({atom("_NET_WM_NAME"), atom("_KDE_NET_WM_BLUR_BEHIND_REGION")});

    QQuickWindow window;
    WindowBlur blur;
    blur.setWanted(true);
    blur.setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(blur.available());
    const QColor given(0x2A, 0x6F, 0xDB);
    window.setColor(given);
    EXPECT_EQ(window.color().alpha(), 0);

    blur.setWanted(false);
    EXPECT_EQ(window.color(), given);
}

TEST(WindowBlurX11, StaysOpaqueWhereTheWindowManagerDoesNotOfferIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    const Supported supported({atom("_NET_WM_NAME")});
    EXPECT_FALSE(WindowBlur::desktopOffersBlur());

    QQuickWindow window;
    const QColor own = window.color();
    WindowBlur blur;
    blur.setWanted(true);
    blur.setParentItem(window.contentItem());
    window.show();
    EXPECT_FALSE(blur.available());
    EXPECT_EQ(window.color(), own);
    EXPECT_FALSE(asksForBlur(window));
}

}  // namespace
