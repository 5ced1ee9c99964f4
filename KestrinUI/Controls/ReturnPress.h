#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QKeyEvent;

namespace kestrin::ui {

// Return and Enter press `button` (a Qt Quick Templates button) as Space does, while it holds the
// keyboard focus: `ReturnPress { button: root }`. Qt 6.4's buttons take Space only, so Return would
// go past the button that shows the focus ring to its page's key handler or its window's Return
// shortcut (a default action). The button claims both keys before any shortcut, so a page's
// default answers Return only while no button holds the focus. A held key presses once.
class ReturnPress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* button READ button WRITE setButton NOTIFY buttonChanged)

public:
    using QObject::QObject;

    // Return, or the keypad's Enter, with no modifier but the keypad's.
    static bool presses(const QKeyEvent& key);

    QQuickItem* button() const { return button_; }
    void setButton(QQuickItem* button);

signals:
    void buttonChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> button_;
};

}  // namespace kestrin::ui
