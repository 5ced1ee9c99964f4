#pragma once
#include <QQuickWindow>
#include <functional>
#include <optional>

namespace kestrin::ui {

// The window of a `GlassWindow`. Server-side decorations can neither be hidden nor made
// transparent, so it is frameless with a clear colour, moves when its background is dragged and
// leaves its close and minimise buttons to the content. Escape (as `EscapeRule` says, when no item
// took the key) and `close()` ask `shouldClose`; `closeWithoutAsking()` does not. `willClose` comes
// just before the window goes, only when it does. Main thread only.
class EscapeWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit EscapeWindow(QWindow* parent = nullptr);

    bool closesOnEscape() const { return closesOnEscape_; }
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }
    // None: the window always closes.
    void setShouldClose(std::function<bool()> ask) { shouldClose_ = std::move(ask); }
    bool hasShouldClose() const { return static_cast<bool>(shouldClose_); }
    void closeWithoutAsking();

signals:
    void willClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void endDrag();

    bool closesOnEscape_ = false;
    // QWindow::close() and the close button share closeEvent(): this tells the bypass apart.
    bool bypassing_ = false;
    // A drag of the background under way: where the pointer and the window were at its press.
    struct Drag {
        QPoint pointer;
        QPoint window;
    };
    std::optional<Drag> drag_;
    std::function<bool()> shouldClose_;
};

}  // namespace kestrin::ui
