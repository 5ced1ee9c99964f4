#pragma once
#include <QGuiApplication>

// The one Gui application of a test process, on the offscreen platform unless the caller chose
// another, made on first use.
inline QGuiApplication& guiApp() {
    static int argc = 1;
    static char name[] = "KestrinUITests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}
