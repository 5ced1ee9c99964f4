#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "Porvalis/Detail/tests/DetailWorld.h"
#include "Porvalis/Shots/ShotImageProvider.h"
#include "tests/support/ScratchHome.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

// Hands the tests a real model in a scratch home, the screenshots' picture provider, and where to
// save screenshots.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("world", &world_);
        engine->addImageProvider(QLatin1String(porvalis::Shots::ShotImageProvider::name),
                                 new porvalis::Shots::ShotImageProvider);
        const auto shots = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
        if (!shots.isEmpty()) QDir().mkpath(shots);
        engine->rootContext()->setContextProperty("screenshotDir", shots);
    }

private:
    support::ScratchHome home_;
    porvalis::test::DetailWorld world_;
};

QUICK_TEST_MAIN_WITH_SETUP(PorvalisDetail, Setup)

#include "DetailTestsMain.moc"
