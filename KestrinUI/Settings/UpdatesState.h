#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>

namespace kestrin::ui {

// The General tab's updates row: whether the application's updater is set up in this build,
// whether a check may start now, and the action that starts one (a JS function).
class UpdatesState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool configured MEMBER configured NOTIFY changed)
    Q_PROPERTY(bool canCheck MEMBER canCheck NOTIFY changed)
    Q_PROPERTY(QJSValue check READ check WRITE setCheck NOTIFY changed)

public:
    using QObject::QObject;
    bool configured = false;
    bool canCheck = false;

    QJSValue check() const { return check_; }
    void setCheck(const QJSValue& check) {
        check_ = check;
        emit changed();
    }

signals:
    void changed();

private:
    QJSValue check_;
};

}  // namespace kestrin::ui
