#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui {

// Gives the keys back to the item that held them before `scope` took them (its text selected, one of
// its buttons tabbed to), when the item inside that holds them goes away or hides: `FocusReturn {
// scope: root }` on a notice or panel that comes and goes over a page. Qt leaves the keys with the
// nearest focus scope around the item that went, where nothing answers them. The item gets them
// back only while it is still shown and enabled in the same window.
class FocusReturn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    using QObject::QObject;

    QQuickItem* scope() const { return scope_; }
    void setScope(QQuickItem* scope);

signals:
    void scopeChanged();

private:
    void follow(QQuickWindow* window);
    void focusMoved();

    QPointer<QQuickItem> scope_;
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> before_;
    bool inside_ = false;
    QMetaObject::Connection windowChange_;
    QMetaObject::Connection focusChange_;
};

}  // namespace kestrin::ui
