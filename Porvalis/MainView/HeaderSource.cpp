#include "Porvalis/MainView/HeaderSource.h"

#include "KestrinUI/Core/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

HeaderSource::HeaderSource(QObject* parent) : QObject(parent) {}

QObject* HeaderSource::model() const {
    return model_.data();
}

void HeaderSource::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    disconnect(cards_);
    model_ = typed;
    if (typed) cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &HeaderSource::cardsChanged);
    emit modelChanged();
    emit cardsChanged();
}

QString HeaderSource::productName() const {
    return model_ ? QString::fromStdString(model_->context().product().name) : QString();
}

QString HeaderSource::line() const {
    return model_ ? QString::fromStdString(GridLogic::header(model_->cards())) : QString();
}

QStringList HeaderSource::filters() const {
    QStringList raws;
    for (const auto filter : GridLogic::allFilters) raws.append(QString::fromUtf8(GridLogic::raw(filter)));
    return raws;
}

QVariantMap HeaderSource::filterTitles() const {
    QVariantMap titles;
    if (!model_) return titles;
    for (const auto filter : GridLogic::allFilters) {
        titles.insert(QString::fromUtf8(GridLogic::raw(filter)),
                      QString::fromStdString(GridLogic::filterTitle(filter, model_->cards())));
    }
    return titles;
}

QString HeaderSource::filterTitle() const {
    return QString::fromStdString(Copy::Porvalis::filterTitle());
}

QString HeaderSource::back() const {
    return QString::fromStdString(Copy::Porvalis::back());
}

}  // namespace porvalis
