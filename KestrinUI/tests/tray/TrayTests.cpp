/*
 * Checks where the menu-bar panel opens and what closes it, once for each kind of tray. A test
 * starts the tray program as a `Child`, waits until Qt reports a tray, then shows an icon with a
 * `Panel` bound to it. With trayer the expected place comes from the icon's geometry, and a
 * desktop switch closes the panel; with the watcher it comes from the pointer, and activating the
 * icon again closes it. Both count closes through `onClose`, so a repeated close would show.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Panels/MenuBarPanel.h"
#include "KestrinUI/Panels/PanelPlacement.h"

// The menu-bar panel beside a real tray on a virtual X11 display: trayer (XEmbed, which tells
// where the icon is) or a fake StatusNotifierWatcher on a private bus (which does not). Waits are
// for events, with margins of seconds.
namespace {

using kestrin::ui::MenuBarPanel;
using kestrin::ui::PanelPlacement;

// Milliseconds, and only an upper limit: a wait ends as soon as its condition holds.
constexpr int patience = 10000;

QIcon trayIcon() {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

// The panel's content, with motion reduced so that it comes and goes at once.
struct Panel {
    // The icon is only borrowed, so the tests declare it before the panel. The implicit 300 by 200
    // is the size that the geometry checks expect.
    explicit Panel(QSystemTrayIcon* icon) {
        content.setData("import QtQuick\nItem { implicitWidth: 300; implicitHeight: 200 }",
                        QUrl(QStringLiteral("panel.qml")));
        panel = std::make_unique<MenuBarPanel>(icon, &content);
        kestrin::ui::Environment::of(panel->content()->window())->setReduceMotionOverride(true);
        // Captures `this`, so a `Panel` must stay where it was made.
        panel->onClose = [this] { ++closes; };
    }
    // The order matters: members are destroyed in reverse, so the panel goes before the component
    // and the engine its content came from.
    QQmlEngine engine;
    QQmlComponent content{&engine};
    std::unique_ptr<MenuBarPanel> panel;
    int closes = 0;
};

// Stops the program it started, by its own handle.
struct Child {
    QProcess process;
    // Asks first, and kills after 3 seconds without an exit. The last wait lets the killed process
    // be reaped before `QProcess` is destroyed.
    ~Child() {
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished(3000);
    }
};

// The 0 lets the server create the atom if nobody has used the name yet. One name gives the same
// atom on every connection to a server.
xcb_atom_t currentDesktopAtom(xcb_connection_t* connection) {
    const char* name = "_NET_CURRENT_DESKTOP";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return atom->atom;
}

// Plays the window manager's part by writing the property on the root window. The server then
// notifies the clients that watch the root's properties, which can include the connection that
// wrote it.
void switchDesktop(std::uint32_t desktop) {
    auto* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, currentDesktopAtom(connection),
                        XCB_ATOM_CARDINAL, 32, 1, &desktop);
    // xcb only buffers the request, so without the flush the switch might not reach the server
    // while the test waits.
    xcb_flush(connection);
}

// Counts the desktop switches this program has been told of. Qt hands an event to every filter in
// one go, so once this one has seen a switch, any other watcher has been told of it too.
class SwitchesSeen : public QAbstractNativeEventFilter {
public:
    SwitchesSeen()
        : atom_(currentDesktopAtom(
              qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~SwitchesSeen() override { qGuiApp->removeNativeEventFilter(this); }
    SwitchesSeen(const SwitchesSeen&) = delete;
    SwitchesSeen& operator=(const SwitchesSeen&) = delete;

    int count = 0;

    // Returns false throughout, so that the event still reaches Qt and the other filters. It
    // counts changes of the property without reading the value.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client; masking it off leaves the plain event
        // type.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        if (static_cast<const xcb_property_notify_event_t*>(message)->atom == atom_) ++count;
        return false;
    }

private:
    xcb_atom_t atom_;
};

TEST(TrayXEmbed, ThePanelHangsUnderTheIconAndClosesOnADesktopSwitch) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    Child trayer;
    trayer.process.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype",
                                                    "request", "--height", "24", "--SetDockType", "true"});
    ASSERT_TRUE(trayer.process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, patience));

    QSystemTrayIcon icon(trayIcon());
    Panel panel(&icon);
    icon.show();
    // The geometry becomes valid only once the tray has taken the icon in, some time after `show`.
    ASSERT_TRUE(QTest::qWaitFor([&icon] { return icon.geometry().isValid(); }, patience));
    const QRectF at(icon.geometry());

    panel.panel->show();
    auto* window = panel.panel->shownPanel();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* screen = QGuiApplication::primaryScreen();
    // The expected frame comes from `PanelPlacement` itself, so the two checks after it pin the
    // gap and the margin independently.
    const auto expected =
        PanelPlacement::place(at, {300, 200}, screen->availableGeometry(), screen->geometry()).frame.toRect();
    EXPECT_EQ(window->geometry(), expected);
    // `QRectF::bottom` is y plus height, unlike `QRect::bottom`, which is one less. An icon at 0
    // and 24 high would put the window at 30.
    EXPECT_EQ(window->y(), at.bottom() + 6) << "6 under the icon";
    EXPECT_LE(window->geometry().right(), screen->availableGeometry().right() - 8) << "inside the screen";

    switchDesktop(1);
    ASSERT_TRUE(QTest::qWaitFor([&panel] { return !panel.panel->isShown(); }, patience));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(panel.closes, 1);
    // Made after the first switch was handled, so it waits for the second one.
    SwitchesSeen seen;
    switchDesktop(0);
    // Proves that the second switch has arrived; otherwise an unchanged count could just mean that
    // it was still on its way.
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.count > 0; }, patience));
    // A watcher's answer is queued: let it be delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(panel.closes, 1) << "a hidden panel does not watch";
}

TEST(TrayStatusNotifier, ThePanelOpensAtThePointerAndTheIconTogglesIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    auto bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "needs a private session bus";
    Child watcher;
    watcher.process.start(QStringLiteral(FAKE_WATCHER), {});
    ASSERT_TRUE(watcher.process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&bus] {
            // The watcher exports its object before it takes the name, so once the name is seen
            // the object can answer.
            return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
        },
        patience));
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());

    QSystemTrayIcon icon(trayIcon());
    Panel panel(&icon);
    icon.show();
    // The item as it registered with the watcher: a bus name, maybe with the object path after it.
    QString item;
    ASSERT_TRUE(QTest::qWaitFor(
        [&bus, &item] {
            auto get = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.kde.StatusNotifierWatcher")
                << QStringLiteral("RegisteredStatusNotifierItems");
            const auto reply = bus.call(get);
            // An error reply has no variant to unpack and ends up as an empty list, so the wait
            // simply tries again.
            const auto items = reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
            // Keeps what stands before the first slash: ":1.5/StatusNotifierItem" gives ":1.5",
            // and a bare bus name stays whole.
            if (!items.isEmpty()) item = items.first().section(QLatin1Char('/'), 0, 0);
            return !item.isEmpty();
        },
        patience));
    EXPECT_FALSE(icon.geometry().isValid()) << "a StatusNotifierItem host tells no position";

    const QPoint pointer(500, 12);
    QCursor::setPos(pointer);
    // The move goes through the X server, and the panel is placed from the pointer, so it must
    // have arrived before the activation.
    ASSERT_TRUE(QTest::qWaitFor([&pointer] { return QCursor::pos() == pointer; }, patience));
    QSignalSpy activated(&icon, &QSystemTrayIcon::activated);
    const auto activate = [&bus, &item, &pointer] {
        auto call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                   QStringLiteral("org.kde.StatusNotifierItem"),
                                                   QStringLiteral("Activate"));
        call << pointer.x() << pointer.y();
        // Asynchronous because the icon lives in this very process: its answer needs the event
        // loop that a blocking call would hold up.
        bus.asyncCall(call);
    };

    activate();
    // `wait` answers only to a signal emitted after it starts, and the icon cannot handle the call
    // before the loop runs.
    ASSERT_TRUE(activated.wait(patience));
    auto* window = panel.panel->shownPanel();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Centred on the pointer and 6 below it: 500 - 150 = 350 across and 12 + 6 = 18 down.
    EXPECT_EQ(window->geometry(), QRect(pointer.x() - 150, pointer.y() + 6, 300, 200));

    activate();
    ASSERT_TRUE(activated.wait(patience));
    EXPECT_FALSE(panel.panel->isShown());
    EXPECT_EQ(panel.closes, 1);
}

}  // namespace
