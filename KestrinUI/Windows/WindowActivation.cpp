#include "KestrinUI/Windows/WindowActivation.h"

#include <xcb/xcb.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>
#include <cstdlib>

#include "KestrinUI/X11/X11Props.h"

namespace kestrin::ui::WindowActivation {
namespace {

const QString startupIdKey = QStringLiteral("desktop-startup-id");
const QString activationTokenKey = QStringLiteral("activation-token");

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The X server's time now, on a connection of its own: Qt's event reader would take the answer
// from Qt's. A property change on a window of ours tells it.
std::optional<std::uint32_t> serverTimeNow() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::optional<std::uint32_t> time;
    if (!xcb_connection_has_error(c)) {
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
        while (auto* event = xcb_wait_for_event(c)) {
            const bool changed = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
            if (changed) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (changed) break;
        }
    }
    xcb_disconnect(c);
    return time;
}

// The X11 request, once the window is mapped: the window manager ignores one for a window it does
// not manage yet, as a main window made anew is until its first exposure.
void askForFocus(QWindow& window, std::uint32_t time, const QString& startupId) {
    const auto id = static_cast<X11Props::Window>(window.winId());
    X11Props::activate(id, time);
    QString quoted = startupId;
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("\""), QLatin1String("\\\""));
    X11Props::announceStartup(id, QStringLiteral("remove: ID=\"%1\"").arg(quoted).toStdString());
}

class OnExposure final : public QObject {
public:
    OnExposure(QWindow& window, std::uint32_t time, QString startupId)
        : QObject(&window), time_(time), startupId_(std::move(startupId)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            // After Qt has handled the exposure itself.
            QMetaObject::invokeMethod(
                window,
                [window = QPointer<QWindow>(window), time = time_, id = startupId_] {
                    if (window) askForFocus(*window, time, id);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::uint32_t time_;
    QString startupId_;
};

}  // namespace

std::optional<std::uint32_t> launchTime(const QString& startupId) {
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]+)$"));
    const auto match = time.match(startupId);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const auto value = match.captured(1).toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

QString token(const QVariantMap& platformData) {
    const auto preferred = platformData.value(onX11() ? startupIdKey : activationTokenKey).toString();
    return preferred.isEmpty() ? platformData.value(onX11() ? activationTokenKey : startupIdKey).toString()
                               : preferred;
}

QVariantMap platformData(const QString& startupId) {
    QVariantMap data;
    if (!startupId.isEmpty()) {
        data.insert(startupIdKey, startupId);
    } else if (onX11()) {
        if (const auto now = serverTimeNow())
            data.insert(startupIdKey, QStringLiteral("%1-%2_TIME%3")
                                          .arg(QCoreApplication::applicationName())
                                          .arg(::getpid())
                                          .arg(*now));
    }
    if (const auto token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(activationTokenKey, token);
    return data;
}

void bringForward(QWindow& window, const QString& token) {
    window.raise();
    // Without a window manager to take the request, Qt's own activation sets the focus itself.
    if (onX11() && X11Props::managerSupports("_NET_ACTIVE_WINDOW")) {
        if (const auto time = launchTime(token)) {
            if (window.isExposed())
                askForFocus(window, *time, token);
            else
                new OnExposure(window, *time, token);
            return;
        }
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && !token.isEmpty()) {
        // Qt's Wayland windows hand this token to the compositor with their next activation.
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    }
    window.requestActivate();
}

}  // namespace kestrin::ui::WindowActivation
