#include "KestrinUI/Shortcuts/HotKeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <optional>

#include "Platform/Desktop/X11KeyGrabs.h"

namespace kestrin::ui {

namespace {

// Keeps no callback, since with no grab granted there is no press to report.
class RefusingBackend final : public HotKeyBackend {
public:
    void install(Press) override {}
    bool grab(std::uint8_t, std::uint16_t) override { return false; }
    void ungrab(std::uint8_t, std::uint16_t) override {}
};

// Grabs on Qt's own xcb connection; the presses arrive through Qt's native event filter, on the
// main thread, as the grab window is the root, which no Qt window handles.
class X11Backend final : public HotKeyBackend, private QAbstractNativeEventFilter {
public:
    X11Backend(xcb_connection_t* connection, xcb_window_t root) : grabs_(connection, root), root_(root) {}
    ~X11Backend() override {
        // Removing the filter needs the application object, which may be gone before this backend
        // is.
        if (installed_ && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void install(Press onPress) override {
        onPress_ = std::move(onPress);
        installed_ = true;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    bool grab(std::uint8_t keycode, std::uint16_t mask) override { return grabs_.grab(keycode, mask); }
    void ungrab(std::uint8_t keycode, std::uint16_t mask) override { grabs_.ungrab(keycode, mask); }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // Must come before the cast below: only this event type promises that the message is an
        // xcb event.
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto press = platform::X11KeyGrabs::pressOf(event);
        // Key presses sent to another window are left to Qt, so ordinary typing is unaffected.
        if (!press || reinterpret_cast<const xcb_key_press_event_t*>(event)->event != root_) return false;
        if (onPress_) onPress_(press->keycode, press->mask);
        // True ends Qt's handling of the event, even when the callback is empty.
        return true;
    }

    platform::X11KeyGrabs grabs_;
    xcb_window_t root_;
    Press onPress_;
    bool installed_ = false;
};

}  // namespace

std::unique_ptr<HotKeyBackend> HotKeyBackend::live() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) return std::make_unique<RefusingBackend>();
    // The iterator starts at the first screen of the X setup, so grabs go on that screen's root
    // alone.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return std::make_unique<RefusingBackend>();
    return std::make_unique<X11Backend>(connection, screen->root);
}

}  // namespace kestrin::ui
