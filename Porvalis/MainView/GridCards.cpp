#include "Porvalis/MainView/GridCards.h"

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

GridCards::GridCards(QObject* parent) : QObject(parent) {}

QObject* GridCards::model() const {
    return model_.data();
}

void GridCards::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    disconnect(cards_);
    disconnect(filter_);
    model_ = typed;
    if (typed) {
        cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &GridCards::reload);
        filter_ = connect(typed, &PorvalisModel::filterChanged, this, &GridCards::reload);
    }
    emit modelChanged();
    reload();
}

int GridCards::columnsFor(double width) {
    return static_cast<int>(GridLogic::columns(width));
}

void GridCards::reload() {
    QStringList ids;
    if (model_) {
        for (const auto& card : GridLogic::cards(model_->cards(), model_->filter()))
            ids.append(QString::fromStdString(card.row.id));
    }
    if (ids == ids_) return;
    ids_ = std::move(ids);
    emit idsChanged();
}

}  // namespace porvalis
