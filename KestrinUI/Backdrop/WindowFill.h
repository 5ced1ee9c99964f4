#pragma once
#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui {

// The window's `color` from the moment it is mapped, before its first frame. Qt makes its X11
// windows with no background of the display server's, so until the scene's first frame is drawn
// (shaders to build, a first layout) a window shows whatever the server holds there: black under
// most compositors. On X11 this has the server fill the window with its colour, and follows the
// colour as it changes. A see-through window (one that blurs what lies behind it) is filled with its
// colour at its own opacity, so a compositor shows what lies behind rather than black. Elsewhere (Wayland, offscreen) it does nothing. An item of no size that serves the window it
// is placed in.
class WindowFill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using QQuickItem::QQuickItem;

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QQuickWindow* window);
    void apply();

    QPointer<QQuickWindow> window_;
    QMetaObject::Connection colorChanges_;
};

}  // namespace kestrin::ui
