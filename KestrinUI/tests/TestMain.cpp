#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>
#include <QGuiApplication>

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

// The kit's types need a GUI application; the offscreen platform gives one without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
