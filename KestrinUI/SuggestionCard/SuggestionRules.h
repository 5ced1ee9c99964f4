#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kestrin {
class StringTable;
}

namespace kestrin::ui {

// The suggestion card's rules. Optional fields are undefined when absent. The card's spoken label
// is looked up in the application's own text table (set once at start; the English forms
// otherwise), so a family app can translate it.
class SuggestionRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The application's table, living as long as the process; null: the English forms.
    static void useTextTable(const StringTable* table);

    // "title, <bytes>. reason" with a size, "title. reason" without.
    Q_INVOKABLE static QString label(const QString& title, const QVariant& size, const QString& reason);
    Q_INVOKABLE static bool showsSize(const QVariant& size);
    Q_INVOKABLE static QString sizeText(const QVariant& size);
    Q_INVOKABLE static bool showsDetail(const QVariant& detail);
    // A busy line shows whenever busy is given, even empty.
    Q_INVOKABLE static bool showsBusy(const QVariant& busy);
    Q_INVOKABLE static bool showsOpen(const QVariant& openTitle);
    Q_INVOKABLE static bool showsChevron(const QVariant& openTitle, bool chevron);
    // The tick box's label: the tick's own, else the card's title.
    Q_INVOKABLE static QString tickLabel(const QVariant& label, const QString& title);
    // "openTitle, title".
    Q_INVOKABLE static QString openName(const QString& openTitle, const QString& title);
};

}  // namespace kestrin::ui
