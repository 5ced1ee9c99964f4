#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <QApplication>

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

// The tray item is a widgets class: the tests run the widgets application, on the offscreen
// platform unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
