#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>
#include <QApplication>

#include "tests/support/GraphicsDriver.h"

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

// The kit links Qt Widgets (its file panels), so its tests run the widgets application that Qt
// Test then expects; the offscreen platform gives one without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    support::keepGraphicsDriverLoaded();
    return failed;
}
