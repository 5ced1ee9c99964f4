#pragma once
#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// A text that holds a path or an address, laid out so that a path breaks only between its names:
// a path (each run of characters without a space that holds a "/", and a path in quotes with its
// spaces, "“/mnt/share/My Apps”") that fits on a line of `width` in `font` may break nowhere, so it
// takes the next line whole; a longer one may break only after a "/" that ends a name. A hyphen, a
// space within quotes, or whatever else the line breaker would break at, never breaks a path; a
// name wider than a line still wraps anywhere (`Text.Wrap`). The shown text joins the characters of
// a path with U+2060 WORD JOINER, shows a space within it as U+2060 and U+00A0 NO-BREAK SPACE, and
// marks a break after a "/" with U+200B ZERO WIDTH SPACE where the line breaker would not break; only
// the shown text carries them: what is copied from it is `copied`.
class UnbrokenPaths : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UnbrokenPaths* create(QQmlEngine*, QJSEngine*) { return new UnbrokenPaths; }

    Q_INVOKABLE static QString shown(const QString& text, const QFont& font, qreal width);
    // `shown` text as the user copies it: the joiners and marked breaks left out.
    Q_INVOKABLE static QString copied(const QString& shown);
};

}  // namespace kestrin::ui
