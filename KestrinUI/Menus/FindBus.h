#pragma once
#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QWindow>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// The family's find notification ("kestrin.find"): Find in a menu or a shortcut posts it with the
// window it is meant for, or null when there is none; each find field listens for its own window.
// A window's Find command holds its window here, so that a find field there leaves Ctrl+F to it
// (two shortcuts on the same keys would both go quiet); a find field holds its window too, so that
// Find is offered only where a field answers it.
class FindBus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int commandsRevision READ commandsRevision NOTIFY commandsChanged)

public:
    static FindBus& instance();
    // The one instance, for QML; it stays owned by C++.
    static FindBus* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void post(QWindow* window) { emit findRequested(window); }

    Q_INVOKABLE void holdCommand(QWindow* window);
    Q_INVOKABLE void releaseCommand(QWindow* window);
    Q_INVOKABLE bool hasCommand(QWindow* window) const { return window && commands_.value(window) > 0; }
    Q_INVOKABLE void holdField(QWindow* window);
    Q_INVOKABLE void releaseField(QWindow* window);
    Q_INVOKABLE bool hasField(QWindow* window) const { return window && fields_.value(window) > 0; }
    int commandsRevision() const { return revision_; }

signals:
    void findRequested(QWindow* window);
    void commandsChanged();

private:
    using Holds = QHash<QWindow*, int>;
    FindBus() = default;
    void hold(Holds& holds, QWindow* window);
    void release(Holds& holds, QWindow* window);

    Holds commands_;
    Holds fields_;
    int revision_ = 0;
};

}  // namespace kestrin::ui
