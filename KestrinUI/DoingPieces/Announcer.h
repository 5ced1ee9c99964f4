#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// `Announce::say` for QML: `Announcer.say(text)`; `said` tells QML observers what was said.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Announcer* create(QQmlEngine*, QJSEngine*) { return new Announcer; }

    Q_INVOKABLE void say(const QString& text);

signals:
    void said(const QString& text);
};

}  // namespace kestrin::ui
