#pragma once
#include <QQuickWindow>

namespace kestrin::ui {

class AreaSelector;
class SelectionCanvas;

// The picker's window over one screen: it shows its canvas and reports the mouse and Escape to
// the picker, which it never outlives.
class SelectionOverlay : public QQuickWindow {
    Q_OBJECT
public:
    SelectionOverlay(AreaSelector& selector, QScreen* screen);

    SelectionCanvas& canvas() const { return *canvas_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AreaSelector& selector_;
    SelectionCanvas* canvas_;
};

}  // namespace kestrin::ui
