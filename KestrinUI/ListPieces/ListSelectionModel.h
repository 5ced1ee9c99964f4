#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <string>

#include "KestrinKit/Lists/ListSelection.h"
#include "KestrinUI/ListPieces/SelectableKeys.h"

namespace kestrin::ui {

// The QML side's holder of a ListSelection of string rows, which a list or grid draws from and
// whose keys SelectableList answers. `changed` follows every change of the value.
class ListSelectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QStringList rows READ rows WRITE setRows NOTIFY changed)
    Q_PROPERTY(QVariant current READ current NOTIFY changed)
    Q_PROPERTY(QStringList selected READ selected NOTIFY changed)  // in row order

public:
    enum Kind { Highlight, Ticks };
    Q_ENUM(Kind)
    using Selection = ListSelection<std::string>;

    explicit ListSelectionModel(QObject* parent = nullptr);

    Kind kind() const;
    void setKind(Kind kind);  // a new kind starts a new selection over the same rows
    QStringList rows() const;
    void setRows(const QStringList& rows);
    QVariant current() const;
    QStringList selected() const;

    const Selection& selection() const { return selection_; }
    void setSelection(const Selection& selection);

    Q_INVOKABLE bool isSelected(const QString& row) const;
    Q_INVOKABLE void click(const QString& row, bool extending, bool toggling);

    // A key press on a list of this layout ("column", "row" or "grid" with `columns`): true when
    // the list took it. `tickable` is a function of a row; the three actions are functions or
    // undefined. Space, Return and Escape act on the first press only, the other keys also on repeat.
    Q_INVOKABLE bool handleKey(int key, int modifiers, const QString& text, bool autoRepeat,
                               const QString& layout, int columns, const QJSValue& tickable,
                               const QJSValue& onReturn, const QJSValue& onDelete, const QJSValue& onSpace);

    // The list key a Qt key press stands for.
    static ListKey listKeyOf(int key, const QString& text, bool autoRepeat);
    static ListLayout layoutOf(const QString& layout, int columns);

signals:
    void changed();

private:
    Selection selection_;
};

}  // namespace kestrin::ui
