#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QIcon>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinKit/Config/Product.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Windows/WindowActivation.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/Bus/DockTile.h"
#include "Platform/Desktop/Bus/UserNotificationCenter.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/App/AppDelegate.h"
#include "Porvalis/App/BoundedEnd.h"
#include "Porvalis/App/IntentsBus.h"
#include "Porvalis/App/MenuCommands.h"
#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/App/TermSignal.h"
#include "Porvalis/MenuBar/StatusController.h"
#include "Porvalis/Pieces/PorvalisMark.h"
#include "Porvalis/Shots/ShotImageProvider.h"
#include "Porvalis/Updating/Updater.h"
#include "PorvalisCore/Text/HubCopy.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

namespace {

// The program from its application object to its teardown; its exit code.
int run(int argc, char* argv[]) {
    // Read before the application object takes it away.
    const auto startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    QApplication app(argc, argv);
    // The window never waits on a place that may not answer: its views show what scans read.
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    // Porvalis may live on in the tray or finish its jobs without a window; the delegate decides.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto& bundle = platform::Bundle::main();
    // The product name, as the header and the menus show it: the configuration's display name, else
    // its bundle name, else "?" (empty and placeholder values count as absent).
    const auto name = QString::fromStdString(kestrin::Product(kestrin::OwnerConfig()).name);
    app.setApplicationName(name);
    // The hub's mark is the icon of every window and of the status menu's header.
    app.setWindowIcon(QIcon(QPixmap::fromImage(porvalis::PorvalisMark::image(256))));
    app.setDesktopFileName(QString::fromStdString(bundle.identifier().value_or(build::bundleIdentifier)));

    // One instance: a second launch brings the first forward, with the desktop's token for it, and
    // ends, saying so to whoever started it from a terminal, who would otherwise see it end without a
    // word.
    auto bus = QDBusConnection::sessionBus();
    const auto bundleId = QGuiApplication::desktopFileName();
    if (bus.isConnected() && !bus.registerService(bundleId)) {
        const auto reply =
            bus.call(QDBusMessage::createMethodCall(bundleId, QStringLiteral("/"),
                                                    QStringLiteral("org.freedesktop.Application"),
                                                    QStringLiteral("Activate"))
                     << kestrin::ui::WindowActivation::platformData(startupId));
        const auto brought = reply.type() == QDBusMessage::ReplyMessage;
        // The owner's process only when the bus names one: a kill hint for process 0 would signal the
        // whole process group.
        const auto owner = bus.interface()->servicePid(bundleId);
        if (owner.isValid() && owner.value() > 0) {
            std::error_code unknown;
            const auto running =
                std::filesystem::read_symlink("/proc/" + std::to_string(owner.value()) + "/exe", unknown);
            qWarning(
                "%s already runs in this session (process %u%s%s)%s; this launch ends.\nTo start "
                "this one, quit that one first: Ctrl+Q in its window, or kill %u.",
                qPrintable(name), owner.value(), running.empty() ? "" : ", ", running.c_str(),
                brought ? " and was brought forward" : "", owner.value());
        } else {
            qWarning(
                "%s already runs in this session%s; this launch ends.\nTo start this one, quit that "
                "one first: Ctrl+Q in its window.",
                qPrintable(name), brought ? " and was brought forward" : "");
        }
        return 0;
    }

    QQmlApplicationEngine engine;
    // Screenshots decode off the interface thread, from the index the model keeps current.
    engine.addImageProvider(QLatin1String(porvalis::Shots::ShotImageProvider::name),
                            new porvalis::Shots::ShotImageProvider);
    const auto scheduler = std::make_shared<kestrin::ui::QtScheduler>();
    porvalis::AppDelegate* delegate = nullptr;
    // The menu commands outlive the windows that draw them.
    std::optional<porvalis::MenuCommands> commands;
    std::unique_ptr<porvalis::MenuCommandsHandle> menuCommands;
    porvalis::QmlWindows windows(engine, name, QStringLiteral("pearl"), [&] { return &delegate->model(); });
    const auto desktopEntry = QGuiApplication::desktopFileName();
    platform::UserNotificationCenter notifications(QDBusConnection::sessionBus(), name, desktopEntry);
    notifications.setCategories(
        {{porvalis::AppDelegate::updateCategory,
          {{porvalis::AppDelegate::updateNowAction, kestrin::Copy::Porvalis::notifyUpdateAction()}}}});

    platform::DockTile dockTile(bus, desktopEntry);
    porvalis::AppDelegate::Hooks hooks;
    hooks.setBadge = [&](const std::optional<QString>& text) { dockTile.setBadgeLabel(text); };
    hooks.requestQuit = [&] { delegate->quitter().request(); };
    const auto updateNotification = [](const std::string& id, const std::string& version) {
        return "update." + id + "." + version;
    };
    hooks.notifyUpdate = [&](const std::string& id, const std::string& appName, const std::string& version) {
        notifications.add(updateNotification(id, version),
                          {kestrin::Copy::Porvalis::notifyUpdateReady(appName, version),
                           kestrin::Copy::Porvalis::notifyUpdateReadyBody(),
                           porvalis::AppDelegate::updateCategory,
                           {{"id", id}}});
    };
    hooks.withdrawUpdate = [&](const std::string& id, const std::string& version) {
        notifications.remove(updateNotification(id, version));
    };
    // As the model is made, before its first post, once the delegate and its defaults exist.
    hooks.takeDownEarlierUpdates = [&] {
        std::vector<std::pair<std::string, std::string>> earlier;
        const auto& context = *delegate->context();
        for (const auto& [identifier, userInfo] :
             notifications.keepShownIn(context.defaults(), context.bundleId(), "shownNotifications")) {
            const auto id = userInfo.find("id");
            if (id == userInfo.end()) continue;
            const auto prefix = updateNotification(id->second, "");
            if (identifier.starts_with(prefix))
                earlier.emplace_back(id->second, identifier.substr(prefix.size()));
        }
        return earlier;
    };
    // No activation policy here: showing the taskbar entry brings the main window forward.
    hooks.showInDock = [list = windows.list()](bool shown) {
        if (shown) list.activate({});
    };
    // Without a tray host the program never counts as staying in a tray: closing the last window
    // quits (or waits for running jobs), and the tray setting reads as off.
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    windows.setTrayAvailable(trayAvailable);
    auto parts = porvalis::AppDelegate::live(windows.list(), scheduler, trayAvailable, std::move(hooks));
    // The windows' leaving asks nothing more of the delegate: the quit is decided.
    parts.leave = [&windows] {
        windows.blockSignals(true);
        porvalis::BoundedEnd::begin(0);
    };
    parts.makeStatusItem = [&](porvalis::PorvalisModel& model, std::function<void()> openWindow) {
        return std::make_unique<porvalis::StatusController>(
            model, porvalis::TrayPort::live(), engine, std::move(openWindow), [&] { windows.openSettings(); },
            [&] { windows.awaitGraphics(); });
    };
    porvalis::AppDelegate shell(std::move(parts));
    delegate = &shell;

    QObject::connect(&windows, &porvalis::QmlWindows::failed, &app, [](const QString& errors) {
        qCritical("%s", qPrintable(errors));
        QCoreApplication::exit(1);
    });
    QObject::connect(&windows, &porvalis::QmlWindows::mainShown, &shell,
                     &porvalis::AppDelegate::mainWindowShown);
    QObject::connect(&windows, &porvalis::QmlWindows::windowBecameKey, &shell,
                     &porvalis::AppDelegate::windowBecameKey);
    QObject::connect(&windows, &porvalis::QmlWindows::windowsChanged, &shell,
                     &porvalis::AppDelegate::windowsChanged);

    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &shell,
                     [&](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) shell.becameActive();
                     });
    QObject::connect(&windows, &porvalis::QmlWindows::lastWindowClosed, &shell,
                     &porvalis::AppDelegate::lastWindowClosed);
    // Every quit goes through the quitter: the menus' and shortcuts' (the QML engine's) and the
    // session's ask while jobs run, and the session's is cancelled when the user keeps them running;
    // SIGTERM's, as a logout sends it and waits for no answer, stops them without asking.
    QObject::connect(
        &engine, &QQmlEngine::quit, &shell, [&] { shell.quitter().request(); }, Qt::QueuedConnection);
    porvalis::TermSignal term;
    QObject::connect(&term, &porvalis::TermSignal::received, &shell, [&] { shell.quitter().end(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &shell, [&](QSessionManager& manager) {
        if (shell.quitter().request() == porvalis::QuitController::Answer::cancel) manager.cancel();
    });

    notifications.onResponse = [&](const platform::UserNotificationCenter::Response& response) {
        const auto id = response.userInfo.find("id");
        shell.notificationResponse(response.actionIdentifier,
                                   id == response.userInfo.end() ? std::nullopt : std::optional(id->second));
    };

    // The scripting actions reach the model once launching has finished.
    bool launched = false;
    porvalis::IntentsBus intents(
        bundleId, porvalis::AppIntents([&] { return launched ? &shell.model() : nullptr; }),
        [&](const QVariantMap& platformData) {
            shell.reopen(kestrin::ui::WindowActivation::token(platformData).toStdString());
        });
    intents.registerOn(bus);

    shell.launch();
    launched = true;

    // The menu bar and the shortcuts of every main-capable window follow the model.
    commands.emplace(porvalis::MenuCommands::Parts{
        [&]() -> porvalis::PorvalisModel& { return shell.model(); }, [&] { windows.openSettings(); },
        [] { return porvalis::Updater::shared().controller() != nullptr; }});
    menuCommands = std::make_unique<porvalis::MenuCommandsHandle>(*commands, shell.model().system().mac);
    for (const auto changed :
         {&porvalis::PorvalisModel::cardsChanged, &porvalis::PorvalisModel::detailChanged,
          &porvalis::PorvalisModel::focusedCardChanged})
        QObject::connect(&shell.model(), changed, menuCommands.get(), &porvalis::MenuCommandsHandle::refresh);
    windows.setCommands(menuCommands.get());

    // The scene presents its window at once; the launch decision may close it again.
    shell.showMainWindow();
    const auto code = app.exec();
    // The quit is decided: the windows' leaving asks nothing more of the delegate, and what the
    // teardown below still waits on holds the program a few seconds at most.
    windows.blockSignals(true);
    porvalis::BoundedEnd::begin(code);
    return code;
}

}  // namespace

int main(int argc, char* argv[]) {
    porvalis::BoundedEnd::end(run(argc, argv));
}
