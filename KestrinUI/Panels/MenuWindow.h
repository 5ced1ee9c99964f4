#pragma once
#include <QQuickWindow>
#include <functional>

namespace kestrin::ui {

// The window of a `MenuBarPanel`: a frameless tool window above the others with a clear colour;
// Escape, when no item took it, runs `onEscape`. On X11 it tells the window manager that it is a
// popup menu that task bars, pagers and window switchers leave out, as they would list it as a
// second window of the program. Main thread only.
class MenuWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit MenuWindow(QWindow* parent = nullptr);
    std::function<void()> onEscape = [] {};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace kestrin::ui
