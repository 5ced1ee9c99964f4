#pragma once
#include <QtQml/qqmlextensionplugin.h>
#include <QObject>
#include <QtQuickTest>

#include "Porvalis/tests/support/QmlWorld.h"
#include "tests/support/ScratchHome.h"

class QQmlEngine;

namespace porvalis::test {

// Hands a view's Qt Quick tests their world, in a scratch home, and where to save screenshots
// (`screenshotDir`, from PORVALIS_SCREENSHOTS; empty when the run saves none).
class QmlTestSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine);
    // After the last test, while the display connection lives (support::keepGraphicsDriverLoaded).
    void cleanupTestCase();

protected:
    virtual QmlWorld& world() = 0;

private:
    support::ScratchHome home_;
};

// The setup for a world of type `World`, made after the scratch home and gone before it.
template <typename World>
class QmlTestSetupOf : public QmlTestSetup {
protected:
    QmlWorld& world() override { return world_; }

private:
    World world_;
};

}  // namespace porvalis::test

// The main of a Qt Quick test executable `name` whose tests reach a `World` as `world`.
#define PORVALIS_QML_TEST_MAIN(name, World) \
    Q_IMPORT_QML_PLUGIN(PorvalisPlugin)     \
    QUICK_TEST_MAIN_WITH_SETUP(name, porvalis::test::QmlTestSetupOf<World>)
