#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "Porvalis/Pieces/PorvalisMark.h"
#include "Porvalis/SettingsWindow/tests/SettingsWorld.h"
#include "tests/support/ScratchHome.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

// Hands the tests a real model in a scratch home, and where to save screenshots.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // The header and the About tab show the application's window icon: the hub's mark, as at launch.
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(porvalis::PorvalisMark::image(256))));
        engine->rootContext()->setContextProperty("world", &world_);
        // The run that saves screenshots may be the first to write into their folder.
        const auto shots = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
        if (!shots.isEmpty()) QDir().mkpath(shots);
        engine->rootContext()->setContextProperty("screenshotDir", shots);
    }

private:
    support::ScratchHome home_;
    porvalis::test::SettingsWorld world_;
};

QUICK_TEST_MAIN_WITH_SETUP(PorvalisSettings, Setup)

#include "SettingsTestsMain.moc"
