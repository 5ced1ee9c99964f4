#pragma once
#include <QGuiApplication>

// The one Gui application of a test process: the one the test program made, else one on the
// offscreen platform unless the caller chose another, made on first use.
inline QGuiApplication& guiApp() {
    if (auto* running = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return *running;
    static int argc = 1;
    static char name[] = "KestrinUITests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}
