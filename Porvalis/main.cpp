#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QSystemTrayIcon>

#include "BuildSettings.h"
#include "KestrinUI/AppContext/AppContext.h"
#include "Platform/Bundle/Bundle.h"
#include "Porvalis/App/AppDelegate.h"
#include "Porvalis/App/QmlWindows.h"
#include "Porvalis/Model/QtScheduler.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Porvalis may live on in the tray or finish its jobs without a window; the delegate decides.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto& bundle = platform::Bundle::main();
    const auto name = QString::fromStdString(bundle.infoString("CFBundleDisplayName").value_or("Porvalis"));
    app.setApplicationName(name);
    app.setDesktopFileName(QString::fromStdString(bundle.identifier().value_or(build::bundleIdentifier)));

    QQmlApplicationEngine engine;
    const auto scheduler = std::make_shared<porvalis::QtScheduler>();
    porvalis::AppDelegate* delegate = nullptr;
    porvalis::QmlWindows windows(engine, name, QStringLiteral("pearl"), [&] { return &delegate->model(); });
    porvalis::AppDelegate shell(
        porvalis::AppDelegate::live(windows.list(), scheduler, QSystemTrayIcon::isSystemTrayAvailable()));
    delegate = &shell;

    QObject::connect(&windows, &porvalis::QmlWindows::failed, &app, [](const QString& errors) {
        qCritical("%s", qPrintable(errors));
        QCoreApplication::exit(1);
    });
    QObject::connect(&windows, &porvalis::QmlWindows::mainShown, &shell,
                     &porvalis::AppDelegate::mainWindowShown);
    QObject::connect(&windows, &porvalis::QmlWindows::mainCapableShown, &shell,
                     &porvalis::AppDelegate::mainCapableWindowShown);
    QObject::connect(&windows, &porvalis::QmlWindows::windowBecameKey, &shell,
                     &porvalis::AppDelegate::windowBecameKey);
    QObject::connect(&windows, &porvalis::QmlWindows::windowsChanged, &shell,
                     &porvalis::AppDelegate::windowsChanged);

    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    shell.launch();
    // The scene presents its window at once; the launch decision may close it again.
    shell.showMainWindow();
    return app.exec();
}
