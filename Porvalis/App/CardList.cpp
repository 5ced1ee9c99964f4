#include "Porvalis/App/CardList.h"

namespace porvalis {

CardList::CardList(QObject* parent) : QAbstractListModel(parent) {}

void CardList::setSource(QObject* source) {
    auto* model = qobject_cast<PorvalisModel*>(source);
    if (model == model_) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) connect(model_, &PorvalisModel::cardsChanged, this, &CardList::reload);
    reload();
    emit sourceChanged();
}

void CardList::reload() {
    beginResetModel();
    rows_.clear();
    if (model_) {
        for (const auto& card : model_->cards())
            rows_.emplace_back(QString::fromStdString(card.row.id), QString::fromStdString(card.row.name));
    }
    endResetModel();
}

int CardList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CardList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& [id, name] = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case AppId:
            return id;
        case Name:
        case Qt::DisplayRole:
            return name;
        default:
            return {};
    }
}

QHash<int, QByteArray> CardList::roleNames() const {
    return {{AppId, "appId"}, {Name, "name"}};
}

}  // namespace porvalis
