#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// `Announce::say` for QML: `Announcer.say(text)`.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Announcer* create(QQmlEngine*, QJSEngine*) { return new Announcer; }

    Q_INVOKABLE static void say(const QString& text);
};

}  // namespace kestrin::ui
