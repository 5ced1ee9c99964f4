/*
 * Presents one card of the model as bindable values without caching it: the card getters ask the
 * model again on each read, and viewChanged tells bindings when to read. That signal follows a new
 * model, a new id and both change signals of the current model.
 */
#include "Porvalis/Pieces/CardSource.h"

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

CardSource::CardSource(QObject* parent) : QObject(parent) {}

QObject* CardSource::model() const {
    return model_.data();
}

void CardSource::setModel(QObject* model) {
    // Null, or an object of another type, casts to null and so clears the model.
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    // Without this a replaced model would keep raising viewChanged here. On the first call both
    // handles are empty, and disconnecting them does nothing.
    disconnect(cards_);
    disconnect(marks_);
    model_ = typed;
    if (typed) {
        cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &CardSource::viewChanged);
        marks_ = connect(typed, &PorvalisModel::justInstalledChanged, this, &CardSource::viewChanged);
    }
    emit modelChanged();
    emit viewChanged();
}

void CardSource::setCardId(const QString& id) {
    if (id == cardId_) return;
    cardId_ = id;
    emit cardIdChanged();
    emit viewChanged();
}

CardView CardSource::view() const {
    // No model, or an id the model has no card for, gives a default CardView, so callers need no
    // check.
    if (!model_) return {};
    return model_->cardView(cardId_.toStdString()).value_or(CardView{});
}

QString CardSource::stateLine() const {
    return QString::fromStdString(view().stateLine);
}
bool CardSource::warning() const {
    return view().warning;
}
bool CardSource::justInstalled() const {
    return model_ && model_->justInstalled().contains(cardId_.toStdString());
}

MainControlLook CardSource::largeControl() const {
    return MainControlLook::make(view(), true);
}

void CardSource::primaryAction(const QString& id) const {
    if (model_) model_->primaryAction(id.toStdString());
}

}  // namespace porvalis
