/*
 * Asks an X11 window manager for blur by setting a property on the window, and withdraws it again.
 * A change of window or of the wanted flag leads to apply(), which works out anew whether blur is
 * possible and then either sets it up or calls release(). applied_ records that the property and
 * the transparent colour are in place, so release() undoes them once. Meanwhile ownColor_ keeps
 * the colour to restore.
 */
#include "KestrinUI/Backdrop/WindowBlur.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kestrin::ui {
namespace {

constexpr char blurAtomName[] = "_KDE_NET_WM_BLUR_BEHIND_REGION";

// Null on any platform but xcb, which desktopOffersBlur() takes as no blur.
xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// With onlyIfExists, a name nobody has interned gives XCB_ATOM_NONE; without it the server creates
// the atom. xcb allocates replies with malloc, so they are released with free.
xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    const auto cookie =
        xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

WindowBlur::~WindowBlur() {
    release();
}

bool WindowBlur::desktopOffersBlur() {
    auto* c = connection();
    if (!c) return false;
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED", true);
    const xcb_atom_t blur = atom(c, blurAtomName, true);
    if (supported == XCB_ATOM_NONE || blur == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto cookie = xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // A missing property comes back with format 0, so this also covers a root window without the
    // list.
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and each atom takes four: 400 bytes hold 100 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == blur) return true;
    }
    return false;
}

void WindowBlur::follow(QQuickWindow* window) {
    if (window_ == window) return;
    // Must come before window_ changes, as release() restores the window that window_ still points
    // to.
    release();
    window_ = window;
    apply();
}

void WindowBlur::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) follow(data.window);
}

void WindowBlur::setWanted(bool wanted) {
    if (wanted_ == wanted) return;
    wanted_ = wanted;
    emit wantedChanged();
    apply();
}

void WindowBlur::apply() {
    bool possible = window_ && desktopOffersBlur();
    // An alpha channel can only be requested before the native window exists; later the format is
    // fixed, and the check below decides.
    if (possible && !window_->handle()) {
        auto format = window_->format();
        format.setAlphaBufferSize(8);
        window_->setFormat(format);
    }
    possible = possible && window_->format().alphaBufferSize() > 0;
    if (possible != available_) {
        available_ = possible;
        emit availableChanged();
    }
    if (!(possible && wanted_)) {
        release();
        return;
    }
    // Setting up twice would save the transparent colour as the window's own and lose the real
    // one.
    if (applied_) return;
    auto* c = connection();
    const xcb_atom_t blur = atom(c, blurAtomName, false);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window_->winId()), blur,
                        XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(c);
    ownColor_ = window_->color();
    // No paint of the window's own: the backdrop above it draws every pixel, translucent. A colour
    // the window is given meanwhile (a binding that follows the look) waits for the blur to go.
    window_->setColor(Qt::transparent);
    ownColorChanges_ = connect(window_, &QQuickWindow::colorChanged, this, [this](const QColor& color) {
        // The setColor() call below signals again with alpha 0; returning here ends that loop and
        // keeps ownColor_ intact.
        if (color.alpha() == 0) return;
        ownColor_ = color;
        window_->setColor(Qt::transparent);
    });
    applied_ = true;
}

void WindowBlur::release() {
    if (!applied_) return;
    applied_ = false;
    // Disconnected before the colour is restored, or the handler would turn the window transparent
    // again.
    disconnect(ownColorChanges_);
    // The window may already be destroyed; then there is no property or colour left to restore.
    if (!window_) return;
    if (auto* c = connection()) {
        xcb_delete_property(c, static_cast<xcb_window_t>(window_->winId()), atom(c, blurAtomName, false));
        xcb_flush(c);
    }
    window_->setColor(ownColor_);
}

}  // namespace kestrin::ui
