#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>
#include <QApplication>

#include "tests/support/GraphicsDriver.h"

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

// Qt draws XEmbed tray icons with widgets: these tests need a QApplication and an X11 display.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    support::keepGraphicsDriverLoaded();
    return failed;
}
