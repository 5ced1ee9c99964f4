/*
 * Mirrors a PorvalisModel's cards as a flat list of id and name. Setting a source connects its
 * cardsChanged signal to reload, which rebuilds the cached rows inside a model reset, and the role
 * reads answer from that cache. The two lookups by id bypass the cache and ask the model on each
 * call, packing what it returns into a map for QML.
 */
#include "Porvalis/App/CardList.h"

#include <type_traits>

namespace porvalis {

CardList::CardList(QObject* parent) : QAbstractListModel(parent) {}

void CardList::setSource(QObject* source) {
    auto* model = qobject_cast<PorvalisModel*>(source);
    // Covers null against null too: an object of another type casts to null, so setting one while
    // there is no model neither resets the list nor signals.
    if (model == model_) return;
    // Without this the former model would go on triggering reloads of a list that no longer shows
    // it.
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) connect(model_, &PorvalisModel::cardsChanged, this, &CardList::reload);
    // The rows are rebuilt before the signal, so its handlers already read the new source's cards.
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
    // With 3 rows, row 3 is already out of range and gives an invalid QVariant.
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

QVariantMap CardList::card(const QString& appId) const {
    if (!model_) return {};
    const auto card = model_->card(appId.toStdString());
    if (!card) return {};
    return {{"appId", QString::fromStdString(card->row.id)},
            {"name", QString::fromStdString(card->row.name)},
            {"installed", card->installed.has_value()},
            {"busy", card->isBusy()},
            {"hasUpdate", card->hasUpdate()},
            {"canInstall", card->canInstall()},
            {"openOnly", card->openOnly},
            {"isHub", card->isHub}};
}

QVariantMap CardList::cardView(const QString& appId) const {
    if (!model_) return {};
    const auto view = model_->cardView(appId.toStdString());
    if (!view) return {};
    // `stoppable` starts as false so that the key is present for every control; a ring overwrites
    // it below.
    QVariantMap map{{"stateLine", QString::fromStdString(view->stateLine)},
                    {"warning", view->warning},
                    {"showsMenu", view->showsMenu},
                    {"controlLabel", QString::fromStdString(view->controlLabel)},
                    {"accessibilityValue", QString::fromStdString(view->accessibilityValue)},
                    {"stoppable", false}};
    // Optional values are left out of the map rather than inserted empty, so QML reads a missing
    // key as undefined.
    if (view->detailLine) map.insert("detailLine", QString::fromStdString(*view->detailLine));
    if (view->progressValue) map.insert("progressValue", QString::fromStdString(*view->progressValue));
    std::visit(
        [&map](const auto& control) {
            using C = std::decay_t<decltype(control)>;
            // `if constexpr` compiles only the matching branch for each type, so `stoppable` and
            // `fraction` need to exist on Ring alone.
            if constexpr (std::is_same_v<C, CardView::Control::Ring>) {
                map.insert("control", "ring");
                map.insert("stoppable", control.stoppable);
                if (control.fraction) map.insert("fraction", *control.fraction);
            } else if constexpr (std::is_same_v<C, CardView::Control::Install>) {
                map.insert("control", "install");
            } else if constexpr (std::is_same_v<C, CardView::Control::Open>) {
                map.insert("control", "open");
            } else if constexpr (std::is_same_v<C, CardView::Control::Update>) {
                map.insert("control", "update");
            } else if constexpr (std::is_same_v<C, CardView::Control::TryAgain>) {
                map.insert("control", "tryAgain");
            } else {
                // Takes whatever alternative is not named above, so a newly added control reads as
                // "none" until it gets its own branch.
                map.insert("control", "none");
            }
        },
        view->control.value);
    return map;
}

}  // namespace porvalis
