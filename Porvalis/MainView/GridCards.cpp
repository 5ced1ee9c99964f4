/*
 * Keeps the filtered card ids and a row count derived from them and the width. Model changes come
 * in through reload and size changes through setWidth; both end in updateRowCount, which signals
 * only when the number differs.
 */
#include "Porvalis/MainView/GridCards.h"

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

GridCards::GridCards(QObject* parent) : ModelBridge(parent) {
    follow({&PorvalisModel::cardsChanged, &PorvalisModel::filterChanged}, [this] { reload(); });
}

void GridCards::setWidth(double width) {
    if (width == width_) return;
    width_ = width;
    emit layoutChanged();
    updateRowCount();
}

int GridCards::columns() const {
    return width_ > 0 ? static_cast<int>(GridLogic::columns(width_)) : 3;
}

double GridCards::tileWidth() const {
    return GridLogic::tileWidth(width_, columns());
}

int GridCards::rowCount() const {
    return rowCount_;
}

QStringList GridCards::row(const QStringList& ids, int row, int columns) {
    const auto [first, end] = GridLogic::rowSpan(row, columns, ids.size());
    // The end is exclusive: a span of 3 to 5 gives the two ids at indexes 3 and 4.
    return ids.mid(first, end - first);
}

void GridCards::updateRowCount() {
    const auto rows = static_cast<int>(GridLogic::rowCount(ids_.size(), columns()));
    if (rows == rowCount_) return;
    rowCount_ = rows;
    emit rowCountChanged();
}

void GridCards::reload() {
    QStringList ids;
    if (model()) {
        for (const auto& card : GridLogic::cards(model()->cards(), model()->filter()))
            ids.append(QString::fromStdString(card.row.id));
    }
    // The comparison includes order, so a mere reordering is announced too.
    if (ids == ids_) return;
    ids_ = std::move(ids);
    // Handlers of this signal still see the old row count, which is updated just after.
    emit idsChanged();
    updateRowCount();
}

}  // namespace porvalis
