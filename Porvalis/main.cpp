#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlApplicationEngine>

#include "BuildSettings.h"
#include "Platform/Bundle/Bundle.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)
Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto& bundle = platform::Bundle::main();
    const auto name = bundle.infoString("CFBundleDisplayName").value_or("Porvalis");
    app.setApplicationName(QString::fromStdString(name));
    app.setDesktopFileName(QString::fromStdString(bundle.identifier().value_or(build::bundleIdentifier)));

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{"productName", QString::fromStdString(name)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Porvalis/Main.qml")));
    return app.exec();
}
