#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace kestrin::ui {

// The done card's skipped list. `skipped` is a list of {name, reason}; `skippedAll` is undefined or
// {count, copy}, given when the card lists only some of the skipped items: the true total and a
// function returning the full text to copy.
class DoneCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The header's total: `skippedAll.count`, else the number listed.
    Q_INVOKABLE static qint64 total(const QVariantList& skipped, const QJSValue& skippedAll);
    // One entry's line: "name: reason".
    Q_INVOKABLE static QString line(const QVariant& entry);
    // What Copy puts on the pasteboard: `skippedAll.copy()` unchanged, else the lines joined by one
    // line feed, none after the last.
    Q_INVOKABLE static QString copyText(const QVariantList& skipped, const QJSValue& skippedAll);

private:
    static bool present(const QJSValue& skippedAll);
};

}  // namespace kestrin::ui
