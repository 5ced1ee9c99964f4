#include <QtQml/qqmlextensionplugin.h>
#include <gmock/gmock.h>
#include <QApplication>

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

// These tests draw windows, and Qt's scene graph leaves one allocation behind in a library it has
// unloaded by exit, which no suppression can name: a sanitizer build checks no leaks at exit here.
// (CTest cannot hand an environment list to discovered tests, so the program says it itself.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// The kit links Qt Widgets (its file panels), so its tests run the widgets application that Qt
// Test then expects; the offscreen platform gives one without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
