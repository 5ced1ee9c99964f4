/*
 * Turns each new list of areas into the row removals, moves, inserts and updates that lead from
 * the old rows to it. Both setters end in the list overload, which alone changes rows_, and views
 * read the result through rowCount and data. Each change to rows_ sits between its begin and end
 * calls, as Qt requires of a model.
 */
#include "KestrinUI/FlowShell/AreaListModel.h"

#include <QSet>

namespace kestrin::ui {

QVariantList AreaListModel::areas() const {
    QVariantList list;
    for (const auto& area : rows_) list << QVariant::fromValue(area);
    return list;
}

// Entries that hold anything but a FlowArea are dropped, so the model may end up with fewer rows
// than the list given.
void AreaListModel::setAreas(const QVariantList& areas) {
    QList<FlowArea> list;
    for (const auto& value : areas)
        if (value.metaType() == QMetaType::fromType<FlowArea>()) list << value.value<FlowArea>();
    setAreas(list);
}

void AreaListModel::setAreas(const QList<FlowArea>& areas) {
    if (areas == rows_) return;
    QSet<QString> wanted;
    for (const auto& area : areas) wanted.insert(area.id);
    // Runs from the last row down, so a removal never shifts a row still to be checked.
    for (auto row = rows_.size() - 1; row >= 0; --row) {
        if (wanted.contains(rows_[row].id)) continue;
        beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
        rows_.removeAt(row);
        endRemoveRows();
    }
    // Before step i, the first i rows already equal the first i areas. With rows A, B, C and new
    // areas C, A, D: B is gone by now, C moves from row 1 to 0, A matches, D is inserted at row 2.
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const auto& area = areas[i];
        if (i < rows_.size() && rows_[i].id == area.id) {
            if (rows_[i] != area) {
                rows_[i] = area;
                emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {AreaRole});
            }
            continue;
        }
        qsizetype from = -1;
        for (auto j = i + 1; j < rows_.size(); ++j)
            if (rows_[j].id == area.id) {
                from = j;
                break;
            }
        if (from >= 0) {
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(i));
            rows_.move(from, i);
            endMoveRows();
            if (rows_[i] != area) {
                rows_[i] = area;
                emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {AreaRole});
            }
        } else {
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
            rows_.insert(i, area);
            endInsertRows();
        }
    }
    // Rows are left over only when ids repeat: rows A, A with the one area A both survive the
    // removal pass, and the second goes here.
    if (rows_.size() > areas.size()) {
        beginRemoveRows({}, static_cast<int>(areas.size()), static_cast<int>(rows_.size() - 1));
        rows_.resize(areas.size());
        endRemoveRows();
    }
    emit areasChanged();
}

int AreaListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AreaListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || role != AreaRole) return {};
    return QVariant::fromValue(rows_[index.row()]);
}

QHash<int, QByteArray> AreaListModel::roleNames() const {
    return {{AreaRole, "area"}};
}

}  // namespace kestrin::ui
