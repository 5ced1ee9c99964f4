#pragma once
#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace kestrin::ui {

// Tells an item whether its window is on screen: `OnScreen.onChanged: (visible) => …`. Visible is
// shown, exposed and not minimised, the limit the looping views keep to: X11 and Wayland do not
// tell a window that others cover it. Nothing is reported until the window is first on screen;
// then each change once, always on a later turn of the event loop. Leaving the window, or the
// window closing, reports false when true was last reported. Main thread only.
class OnScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OnScreen is an attached type")
    QML_ATTACHED(OnScreen)

public:
    explicit OnScreen(QObject* owner);
    static OnScreen* qmlAttachedProperties(QObject* owner) { return new OnScreen(owner); }

    // The visibility last reported (false at first).
    bool last() const { return last_; }

signals:
    void changed(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QQuickWindow* window);
    void update();

    QQuickItem* item_ = nullptr;
    QPointer<QQuickWindow> window_;
    QList<QMetaObject::Connection> following_;
    bool last_ = false;
};

}  // namespace kestrin::ui
