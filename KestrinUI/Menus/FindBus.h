#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QWindow>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// The family's find notification ("kestrin.find"): Find in a menu or a shortcut posts it with the
// window it is meant for, or null when there is none; each find field listens for its own window.
class FindBus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FindBus& instance();
    // The one instance, for QML; it stays owned by C++.
    static FindBus* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void post(QWindow* window) { emit findRequested(window); }

signals:
    void findRequested(QWindow* window);

private:
    FindBus() = default;
};

}  // namespace kestrin::ui
