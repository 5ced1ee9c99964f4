#include <QtQml/qqmlextensionplugin.h>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "Porvalis/tests/FakeCards.h"
#include "tests/support/GraphicsDriver.h"

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

// The card pieces and the bottom bar in Qt Quick Test, with `FakeCards` for made-up card views.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty(QStringLiteral("FakeCards"),
                                                  new porvalis::test::FakeCards(engine));
    }
    // After the last test, while the display connection lives.
    void cleanupTestCase() { support::keepGraphicsDriverLoaded(); }
};

QUICK_TEST_MAIN_WITH_SETUP(PorvalisPiecesQml, Setup)

#include "PiecesQmlTests.moc"
