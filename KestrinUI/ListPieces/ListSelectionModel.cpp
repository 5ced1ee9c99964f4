/*
 * Holds a selection for QML and turns clicks, key presses and property writes into new selection
 * values. Changes are made on a separate value and handed to setSelection, which stores it and
 * emits the one signal that all properties share. Key presses are first translated into list keys,
 * a layout and callbacks, and SelectableKeys then decides what they do.
 */
#include "KestrinUI/ListPieces/ListSelectionModel.h"

namespace kestrin::ui {
namespace {

// A value that is not a function gives an empty action, which makes SelectableKeys ignore the key
// so that it can reach other handlers. The function's return value is dropped: once it is called,
// the key counts as handled.
std::function<void()> actionOf(const QJSValue& value) {
    if (!value.isCallable()) return {};
    return [value] { QJSValue(value).call(); };
}

}  // namespace

ListSelectionModel::ListSelectionModel(QObject* parent)
    : QObject(parent), selection_(Selection::Kind::highlight) {}

ListSelectionModel::Kind ListSelectionModel::kind() const {
    return selection_.kind() == Selection::Kind::ticks ? Ticks : Highlight;
}

void ListSelectionModel::setKind(Kind kind) {
    // Setting the kind it already has must not fall through, since the code below would drop the
    // selection.
    if (kind == this->kind()) return;
    Selection fresh(kind == Ticks ? Selection::Kind::ticks : Selection::Kind::highlight);
    fresh.setRows(selection_.rows);
    setSelection(fresh);
}

QStringList ListSelectionModel::rows() const {
    QStringList found;
    for (const auto& row : selection_.rows) found.push_back(QString::fromStdString(row));
    return found;
}

void ListSelectionModel::setRows(const QStringList& rows) {
    Selection next = selection_;
    std::vector<std::string> taken;
    for (const auto& row : rows) taken.push_back(row.toStdString());
    next.setRows(std::move(taken));
    setSelection(next);
}

QVariant ListSelectionModel::current() const {
    // Without a current row this is an invalid QVariant, which QML sees as undefined.
    return selection_.current ? QVariant(QString::fromStdString(*selection_.current)) : QVariant();
}

QStringList ListSelectionModel::selected() const {
    QStringList found;
    for (const auto& row : selection_.selectedRows()) found.push_back(QString::fromStdString(row));
    return found;
}

void ListSelectionModel::setSelection(const Selection& selection) {
    // An equal value emits nothing, so callers may write back without checking for a change
    // themselves.
    if (selection == selection_) return;
    selection_ = selection;
    emit changed();
}

bool ListSelectionModel::isSelected(const QString& row) const {
    return selection_.selected.contains(row.toStdString());
}

void ListSelectionModel::click(const QString& row, bool extending, bool toggling) {
    Selection next = selection_;
    next.click(row.toStdString(), extending, toggling);
    setSelection(next);
}

bool ListSelectionModel::handleKey(int key, int modifiers, const QString& text, bool autoRepeat,
                                   const QString& layout, int columns, const QJSValue& tickable,
                                   const QJSValue& onReturn, const QJSValue& onDelete,
                                   const QJSValue& onSpace) {
    // Without a tickable function no row is admitted. Space can then still untick a ticked row,
    // but cannot tick one.
    const auto admits = [tickable](const std::string& row) {
        return tickable.isCallable() && QJSValue(tickable).call({QString::fromStdString(row)}).toBool();
    };
    const std::function<void(const Selection&)> write = [this](const Selection& s) { setSelection(s); };
    const ListKeyModifiers pressed{(modifiers & Qt::ShiftModifier) != 0,
                                   (modifiers & Qt::ControlModifier) != 0};
    // The selection is passed by value, so the handler works on its own copy and the model changes
    // only through write. A key can be handled without `changed` being emitted, when the value
    // written equals the old one.
    return SelectableKeys::handle<std::string>(
               selection_, write, layoutOf(layout, columns), listKeyOf(key, text, autoRepeat), pressed,
               admits, {actionOf(onReturn), actionOf(onDelete), actionOf(onSpace)}) == KeyAnswer::handled;
}

ListKey ListSelectionModel::listKeyOf(int key, const QString& text, bool autoRepeat) {
    switch (key) {
        case Qt::Key_Up:
            return ListKey::arrowUp;
        case Qt::Key_Down:
            return ListKey::arrowDown;
        case Qt::Key_Left:
            return ListKey::arrowLeft;
        case Qt::Key_Right:
            return ListKey::arrowRight;
        // Matches with or without Ctrl; the handler checks the modifier and ignores a plain "a".
        case Qt::Key_A:
            return ListKey::letterA;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return ListKey::deleteKey;
        case Qt::Key_Space:
            // Space toggles, so a held key would tick and untick the row in turn; as `other` the
            // repeats are ignored.
            return autoRepeat ? ListKey::other : ListKey::space;
        case Qt::Key_Return:
            return autoRepeat ? ListKey::other : ListKey::returnKey;
        case Qt::Key_Escape:
            return autoRepeat ? ListKey::other : ListKey::escape;
        default:
            // Catches a DEL character that arrives under a key code not listed above.
            return text == QStringLiteral("\x7f") ? ListKey::deleteKey : ListKey::other;
    }
}

// Any name other than "grid" or "row" gives a column, and `columns` matters only to a grid.
ListLayout ListSelectionModel::layoutOf(const QString& layout, int columns) {
    if (layout == QStringLiteral("grid")) return ListLayout::grid(columns);
    if (layout == QStringLiteral("row")) return ListLayout::row();
    return ListLayout::column();
}

}  // namespace kestrin::ui
