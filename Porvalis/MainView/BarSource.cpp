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
    disconnect(changed_);
    model_ = typed;
    if (typed) changed_ = connect(typed, &PorvalisModel::barChanged, this, &BarSource::barChanged);
    emit modelChanged();
    emit barChanged();
}

QString BarSource::line() const {
    return model_ ? model_->barLine() : QString();
}

QVariant BarSource::button() const {
    if (!model_ || !model_->bar().button) return {};
    const auto made = BarButtonLook::make(*model_->bar().button);
    return QVariantMap{{QStringLiteral("title"), made.title}, {QStringLiteral("prominent"), made.prominent}};
}

void BarSource::press() const {
    if (!model_) return;
    if (const auto& button = model_->bar().button)
        BarButtonLook::make(*button).action(BarActions::of(*model_));
}

}  // namespace porvalis
