#pragma once
#include <QColor>
#include <QObject>
#include <QQmlComponent>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Porvalis/MenuBar/TrayPort.h"

class QQmlEngine;

namespace kestrin::ui {
class MenuBarPanel;
}

namespace porvalis {

class PorvalisModel;

// Owns the hub's tray item: the hub's mark (StatusIcon) drawn for the panel, badged while an app
// has an update ready, redrawn when the badge or the panel's ink changes (looked at on every cards
// value and when the desktop's look flips); activating the item opens or closes the status menu
// (StatusMenu.qml, made when it first opens; its types load in the background once the launch is
// over) in the kit's MenuBarPanel. The item shows while the model's showInMenuBar holds and a tray
// host exists; equal values are not applied again. No tray host reports the user removing the
// item, so nothing writes the setting back. The model outlives the controller. Main thread.
class StatusController final : public QObject {
    Q_OBJECT

public:
    // `openWindow` brings up the main window, `openSettings` shows the settings window;
    // `awaitGraphics` waits for the program's graphics warm-up, before the menu's window is made.
    StatusController(PorvalisModel& model, std::unique_ptr<TrayPort> port, QQmlEngine& engine,
                     std::function<void()> openWindow, std::function<void()> openSettings,
                     std::function<void()> awaitGraphics, QObject* parent = nullptr);
    ~StatusController() override;

    // Opens the panel when it is closed, else closes it.
    void toggle();
    // The panel, its menu's types loading first if they have not begun to.
    kestrin::ui::MenuBarPanel& panel();
    TrayPort& port() { return *port_; }

    // The status menu's calls.
    Q_INVOKABLE void openWindow() const;
    Q_INVOKABLE void openSettings() const;
    Q_INVOKABLE void close();

private:
    // Starts loading the status menu's types in the background, once.
    void loadMenu();
    void redraw();
    void applyVisibility();

    PorvalisModel& model_;
    std::unique_ptr<TrayPort> port_;
    QQmlComponent menu_;
    std::unique_ptr<kestrin::ui::MenuBarPanel> panel_;
    std::function<void()> openWindow_;
    std::function<void()> openSettings_;
    // The badge and ink of the icon last handed to the port.
    std::optional<std::pair<bool, std::optional<QColor>>> drawn_;
};

}  // namespace porvalis
