/*
 * Turns property changes on the X11 root window into the switched signal. A successful start looks
 * up the root and the atom, asks the server for the root's property events and installs the object
 * as a native event filter; nativeEventFilter then compares what passes with the stored root_ and
 * atom_. Stopping takes out the filter alone and leaves the event mask on the root as it is.
 */
#include "KestrinUI/Panels/DesktopSwitchWatch.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kestrin::ui {

namespace {

xcb_connection_t* x11() {
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

// xcb hands each reply over as malloc'ed memory that the caller must free, so the deleter is
// std::free and not delete.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

DesktopSwitchWatch::DesktopSwitchWatch(QObject* parent) : QObject(parent) {}

DesktopSwitchWatch::~DesktopSwitchWatch() {
    stop();
}

bool DesktopSwitchWatch::start() {
    if (watching_) return true;
    auto* connection = x11();
    if (!connection) return false;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static constexpr const char name[] = "_NET_CURRENT_DESKTOP";
    // The 0 makes the server create the atom when it does not exist yet, so a missing desktop
    // property is no failure here. The length leaves out the closing zero.
    Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
        &std::free);
    if (!atom) return false;
    atom_ = atom->atom;
    // The toolkit has its own event mask on the root: add to it, never replace it.
    Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_), nullptr),
        &std::free);
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0u) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watching_ = true;
    return true;
}

void DesktopSwitchWatch::stop() {
    if (!watching_) return;
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    watching_ = false;
}

bool DesktopSwitchWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == root_ && notify->atom == atom_) emit switched();
    // False lets Qt handle the event too, even when it matched.
    return false;
}

}  // namespace kestrin::ui
