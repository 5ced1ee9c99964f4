#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickWindow>
#include <functional>
#include <memory>
#include <thread>

#include "Porvalis/App/MenuCommandsHandle.h"
#include "Porvalis/App/WindowList.h"

class QQmlEngine;

namespace kestrin::ui {
class GlassWindow;
}

namespace porvalis {

class PorvalisModel;
class SettingsWindow;

// The program's live windows: the main window, made from Main.qml around MainContent.qml anew at
// each showing (so its content is rebuilt) where it last stood, maximized or not, in this run or,
// its place kept in the model's defaults, the last one; and whatever other top-level windows exist.
// Main-capable windows are named "main" or "settings". Main thread.
class QmlWindows final : public QObject {
    Q_OBJECT

public:
    // `model` gives the model the windows show, made on first use.
    QmlWindows(QQmlEngine& engine, QString productName, QString accent, std::function<PorvalisModel*()> model,
               QObject* parent = nullptr);
    ~QmlWindows() override;

    WindowList list();
    QQuickWindow* main() const { return main_; }
    // Shows the settings window for the model, made on first use and kept; its content is made
    // anew at each showing. Nothing shows before there is a model.
    void openSettings();
    kestrin::ui::GlassWindow* settings() const;

    // The menu commands: the main window draws them as its menu bar, and every main-capable
    // window made from now on takes their shortcuts. Must outlive the windows.
    void setCommands(MenuCommandsHandle* commands) { commands_ = commands; }
    // Whether a tray exists to show the status item in, as the settings window tells it.
    void setTrayAvailable(bool available) { trayAvailable_ = available; }

    static bool isMainCapable(const QWindow& window);
    // Waits for the graphics thread, before any Qt Quick window of the program is made.
    void awaitGraphics();

signals:
    // The main window was shown with fresh content.
    void mainShown();
    // A window of the program got the focus.
    void windowBecameKey();
    // A window closed or got the focus.
    void windowsChanged();
    // The last main-capable window on screen was closed.
    void lastWindowClosed();
    // The main window could not be made.
    void failed(const QString& errors);

private:
    void openMain();
    void watch(QWindow& window);

    QQmlEngine& engine_;
    // While the main window's types load (in the background from the windows' making on, so that
    // the program's start goes on meanwhile), two threads of their own: one reads the system's
    // fonts, which the window's first text would read, and one answers the render loop's question
    // whether OpenGL renders off the main thread (a context and a surface made and dropped,
    // loading the graphics driver), which the first window's making would ask. The content is
    // made while that thread works; the window waits for it.
    std::jthread fonts_;
    std::jthread graphics_;
    QQmlComponent window_;
    QQmlComponent content_;
    QString productName_;
    QString accent_;
    std::function<PorvalisModel*()> model_;
    QPointer<QQuickWindow> main_;
    std::unique_ptr<SettingsWindow> settings_;
    QPointer<MenuCommandsHandle> commands_;
    bool trayAvailable_ = true;
};

}  // namespace porvalis
