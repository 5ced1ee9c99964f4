#include "Porvalis/MainView/BarSource.h"

#include <QVariantMap>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

BarSource::BarSource(QObject* parent) : QObject(parent) {}

QObject* BarSource::model() const {
    return model_.data();
}

void BarSource::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    model_ = typed;
    if (typed) {
        for (const auto signal :
             {&PorvalisModel::cardsChanged, &PorvalisModel::batchChanged, &PorvalisModel::recentChanged,
              &PorvalisModel::checkingUpdatesChanged, &PorvalisModel::updatesFailedChanged,
              &PorvalisModel::updatesCheckedAtChanged, &PorvalisModel::newerPorvalisChanged,
              &PorvalisModel::filterChanged}) {
            connections_.push_back(connect(typed, signal, this, &BarSource::barChanged));
        }
    }
    emit modelChanged();
    emit barChanged();
}

QString BarSource::line() const {
    return model_ ? QString::fromStdString(model_->bar().line) : QString();
}

QVariant BarSource::button() const {
    if (!model_) return {};
    const auto bar = model_->bar();
    if (!bar.button) return {};
    const auto made = BarButtonLook::make(*bar.button);
    return QVariantMap{{QStringLiteral("title"), made.title}, {QStringLiteral("prominent"), made.prominent}};
}

void BarSource::press() const {
    if (!model_) return;
    const auto bar = model_->bar();
    if (bar.button) BarButtonLook::make(*bar.button).action(BarActions::of(*model_));
}

}  // namespace porvalis
