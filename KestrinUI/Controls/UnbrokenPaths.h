#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// A text that holds a path or an address, laid out so that the path stays on one line where it
// fits: the line breaker may break after any "/", so the shown text joins each "/" to the character
// after it with U+2060 WORD JOINER, and a path longer than a line still wraps anywhere
// (`Text.Wrap`). Only the shown text carries the joiners: what is copied from it is `copied`.
class UnbrokenPaths : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UnbrokenPaths* create(QQmlEngine*, QJSEngine*) { return new UnbrokenPaths; }

    Q_INVOKABLE static QString shown(const QString& text);
    // `shown` text as the user copies it: the joiners left out.
    Q_INVOKABLE static QString copied(const QString& shown);
};

}  // namespace kestrin::ui
