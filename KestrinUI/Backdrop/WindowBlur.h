#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui {

// The desktop's blur behind a window. Linux has no common form of it: on X11, when the window
// manager lists _KDE_NET_WM_BLUR_BEHIND_REGION in _NET_SUPPORTED, the window asks for it through
// that property (an empty region means the whole window) and clears its own colour so the blur
// shows through, keeping any colour the window is given meanwhile for when the blur goes. Elsewhere
// (Wayland, other window managers, no window manager, offscreen) blur is not available and the
// backdrop draws opaque. The window needs an alpha channel: one that was shown without it gets none
// afterwards, so blur counts as unavailable there. An item of no size that serves the window it is
// placed in.
class WindowBlur : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    using QQuickItem::QQuickItem;
    ~WindowBlur() override;

    // Whether this process's window manager offers blur behind windows.
    static bool desktopOffersBlur();

    bool wanted() const { return wanted_; }
    void setWanted(bool wanted);
    bool available() const { return available_; }

signals:
    void wantedChanged();
    void availableChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void follow(QQuickWindow* window);
    void apply();
    void release();

    QPointer<QQuickWindow> window_;
    bool wanted_ = false;
    bool available_ = false;
    bool applied_ = false;
    QColor ownColor_;
    QMetaObject::Connection ownColorChanges_;
};

}  // namespace kestrin::ui
