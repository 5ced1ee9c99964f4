/*
 * Stands between QML and the coordinator. Property setters store a value and queue one update,
 * flush hands the stored values over together, and the coordinator answers through the port, which
 * changes the row count and selection and emits signals. Row data is read from the coordinator,
 * while count_ is what the views were last told; the two change at separate moments. No value
 * reaches a coordinator before componentComplete makes it, and user input flushes first so that it
 * acts on current values.
 */
#include "KestrinUI/TickTable/TickTableModel.h"

#include <QMetaObject>

namespace kestrin::ui {
namespace {

// Undefined and null both mean no id. Anything else becomes text, so the number 3 and the string
// "3" are the same id.
std::optional<QString> idOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

TickTableModel::Coordinator::KeyPress keyPressOf(int key) {
    using KeyPress = TickTableModel::Coordinator::KeyPress;
    switch (key) {
        case Qt::Key_Return:
            return KeyPress::returnKey;
        case Qt::Key_Enter:
            return KeyPress::enter;
        case Qt::Key_Space:
            return KeyPress::space;
        case Qt::Key_Down:
            return KeyPress::down;
        case Qt::Key_Up:
            return KeyPress::up;
        default:
            return KeyPress::other;
    }
}

}  // namespace

TickTableModel::TickTableModel(QObject* parent) : QAbstractListModel(parent) {}

TickTableModel::~TickTableModel() = default;

int TickTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant TickTableModel::data(const QModelIndex& index, int role) const {
    // The bound is the coordinator's row count, not count_, because its rows are what the next
    // line indexes.
    if (!coordinator_ || !index.isValid() || index.row() >= coordinator_->numberOfRows()) return {};
    const auto& row = coordinator_->rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
        case IdRole:
            return row.id;
        case KindRole:
            return QString::fromStdString(row.kind);
        case RevisionRole:
            return revision_;
        case HeightRole:
            return coordinator_->heightOfRow(index.row()).value_or(madeHeight_);
        default:
            return {};
    }
}

QHash<int, QByteArray> TickTableModel::roleNames() const {
    return {{IdRole, "rowId"}, {KindRole, "kind"}, {RevisionRole, "revision"}, {HeightRole, "rowHeight"}};
}

// QML calls this after the initial properties are set. Setters that ran earlier found no
// coordinator and queued nothing; their stored values go in here with attach.
void TickTableModel::componentComplete() {
    const bool fixed = rowHeight_.isValid() && !rowHeight_.isNull();
    // Kept apart from rowHeight_, so a later change of that property does not alter the height the
    // table was made with.
    madeHeight_ = rowHeight_.toDouble();
    coordinator_ = Coordinator::make(fixed ? std::optional<double>(madeHeight_) : std::nullopt);
    coordinator_->attach(port(), value());
    scheduleUpdate();
}

// Does not compare with the old list: each assignment makes a new box and queues an update. An
// entry {id: "a"} gets an empty kind and height 0.
void TickTableModel::setRows(const QVariantList& rows) {
    rowsList_ = rows;
    std::vector<TickTable::Row<QString>> taken;
    taken.reserve(static_cast<std::size_t>(rows.size()));
    for (const auto& entry : rows) {
        const auto map = entry.toMap();
        taken.push_back({map.value("id").toString(), map.value("kind").toString().toStdString(),
                         map.value("height").toDouble()});
    }
    box_ = std::make_shared<const TickTable::RowsBox<QString>>(TickTable::RowsBox<QString>{std::move(taken)});
    emit rowsChanged();
    scheduleUpdate();
}

void TickTableModel::setRowsKey(const QVariant& key) {
    if (key == rowsKey_) return;
    rowsKey_ = key;
    emit rowsKeyChanged();
    scheduleUpdate();
}

void TickTableModel::setRowHeight(const QVariant& height) {
    if (height == rowHeight_) return;
    rowHeight_ = height;
    emit rowHeightChanged();
    scheduleUpdate();
}

void TickTableModel::setRevision(qint64 revision) {
    if (revision == revision_) return;
    revision_ = revision;
    emit revisionChanged();
    scheduleUpdate();
}

void TickTableModel::setChosen(const QVariant& id) {
    // Compared as ids, so going from undefined to null neither signals nor queues an update.
    if (idOf(id) == idOf(chosen_)) return;
    chosen_ = id;
    emit chosenChanged();
    scheduleUpdate();
}

void TickTableModel::setSelects(bool selects) {
    if (selects == selects_) return;
    selects_ = selects;
    emit selectsChanged();
    scheduleUpdate();
}

void TickTableModel::setScrollTo(const QVariant& id) {
    if (idOf(id) == idOf(scrollTo_)) return;
    scrollTo_ = id;
    emit scrollToChanged();
    scheduleUpdate();
}

void TickTableModel::click(int row) {
    // Pending values go in first, so the row number is looked up in the current rows. clicked_
    // must be set before the call, since the coordinator reads it back through the port.
    flush();
    clicked_ = row;
    if (coordinator_) coordinator_->clicked();
}

void TickTableModel::doubleClick(int row) {
    flush();
    clicked_ = row;
    if (coordinator_) coordinator_->doubleClicked();
}

bool TickTableModel::key(int key, int modifiers) {
    flush();
    if (!coordinator_) return false;
    // Shift and the keypad flag do not count: Ctrl+Down is modified, Shift+Down is not.
    const bool modified = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    return coordinator_->keyDown(keyPressOf(key), modified);
}

void TickTableModel::flush() {
    if (!pending_ || !coordinator_) return;
    // Cleared before the update, so that a property set by a handler during it queues another
    // update.
    pending_ = false;
    coordinator_->update(value());
}

TickTableModel::Coordinator::Value TickTableModel::value() const {
    Coordinator::Value v;
    v.box = box_;
    if (rowHeight_.isValid() && !rowHeight_.isNull()) v.rowHeight = rowHeight_.toDouble();
    if (rowsKey_.isValid() && !rowsKey_.isNull()) v.rowsKey = rowsKey_;
    v.revision = revision_;
    // The callbacks keep a bare pointer to the model, which owns the coordinator they are given
    // to.
    auto* self = const_cast<TickTableModel*>(this);
    v.chosen = {[self] { return idOf(self->chosen_); },
                [self](const std::optional<QString>& id) {
                    // Writes the field directly, as setChosen would queue an update. chosenWritten
                    // sets this change apart from one made by the caller, which emits
                    // chosenChanged alone.
                    self->chosen_ = id ? QVariant(*id) : QVariant();
                    emit self->chosenChanged();
                    emit self->chosenWritten(self->chosen_);
                }};
    v.selects = selects_;
    v.scrollTo = idOf(scrollTo_);
    v.onTick = [self](const QString& id) { emit self->tick(id); };
    v.onOpen = [self](const QString& id) { emit self->open(id); };
    return v;
}

TickTable::TablePort TickTableModel::port() {
    return {
        .rowCount = [this] { return std::int64_t{count_}; },
        .selectedRow = [this] { return std::int64_t{selected_}; },
        .select = [this](std::int64_t row) { setSelected(static_cast<int>(row)); },
        .deselectAll = [this] { setSelected(-1); },
        .noteRowCount = [this](std::int64_t count) { setCount(static_cast<int>(count)); },
        .reload =
            [this](std::int64_t count) {
                beginResetModel();
                count_ = static_cast<int>(count);
                endResetModel();
                // With row 7 selected and 5 rows left, the selection becomes -1. No selection in
                // an empty table stays as it is, since -1 is below 0.
                if (selected_ >= count_) setSelected(-1);
            },
        .refill =
            [this] {
                // An empty model has no first or last index to name.
                if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {IdRole, RevisionRole});
            },
        .scrollTo = [this](std::int64_t row) { emit scrollRequested(static_cast<int>(row)); },
        .clickedRow = [this] { return std::int64_t{clicked_}; },
    };
}

void TickTableModel::scheduleUpdate() {
    // Several changes in one turn share one queued flush. If flush is called sooner, the queued
    // one finds nothing pending and returns.
    if (pending_ || !coordinator_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &TickTableModel::flush, Qt::QueuedConnection);
}

void TickTableModel::setSelected(int row) {
    // Asking for the row already selected must not report a change to the coordinator.
    if (row == selected_) return;
    selected_ = row;
    emit selectedRowChanged();
    coordinator_->selectionDidChange();
}

void TickTableModel::setCount(int count) {
    if (count > count_) {
        // The last row is inclusive: growing from 5 to 8 inserts rows 5 to 7, and shrinking back
        // removes the same ones.
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
    if (selected_ >= count_) setSelected(-1);
}

}  // namespace kestrin::ui
