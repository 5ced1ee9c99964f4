#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <span>

#include "KestrinKit/Text/CopyKeys.h"

class QQmlEngine;
class QJSEngine;

namespace kestrin {
class StringTable;
}

namespace kestrin::ui {

// The one way a view reads the words of a string table: by the table's key, with the arguments of
// a text given in order, numbers for "%lld" and texts for "%@" (`Copy.text("menu.quit", [name])`).
// `Copy` is the foundation kit's table; an application registers its own table as a second
// instance of this type (the hub's `HubCopy`). Every call looks the text up again, so the words
// follow the locale of the moment, as the C++ catalogue's do. A key the table does not list is a
// fault of the view: it is logged and shows as an empty text. Main thread.
class CopyText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Copy)
    QML_SINGLETON

public:
    // `keys` and `table` live as long as the process.
    CopyText(std::span<const CopyKey> keys, const StringTable& table, QObject* parent = nullptr);
    // The kit's instance for an engine, owned by it.
    static CopyText* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QString text(const QString& key, const QVariantList& arguments = {}) const;
    // Not looked up: the names as one conjunction list in the family's formatting locale.
    Q_INVOKABLE static QString list(const QStringList& names);

private:
    std::span<const CopyKey> keys_;
    const StringTable& table_;
};

}  // namespace kestrin::ui
