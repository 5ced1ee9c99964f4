#pragma once
#include <QQuickWindow>
#include <functional>

namespace kestrin::ui {

// The window of a `MenuBarPanel`: a frameless tool window above the others with a clear colour;
// Escape, when no item took it, runs `onEscape`. Main thread only.
class MenuWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit MenuWindow(QWindow* parent = nullptr);
    std::function<void()> onEscape = [] {};

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kestrin::ui
