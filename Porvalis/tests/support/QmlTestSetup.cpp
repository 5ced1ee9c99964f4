#include "Porvalis/tests/support/QmlTestSetup.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

#include "tests/support/GraphicsDriver.h"

namespace porvalis::test {

void QmlTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    world().engineAvailable(*engine);
    engine->rootContext()->setContextProperty("world", &world());
    // The run that saves screenshots may be the first to write into their folder.
    const auto shots = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
    if (!shots.isEmpty()) QDir().mkpath(shots);
    engine->rootContext()->setContextProperty("screenshotDir", shots);
}

void QmlTestSetup::cleanupTestCase() {
    support::keepGraphicsDriverLoaded();
}

}  // namespace porvalis::test
