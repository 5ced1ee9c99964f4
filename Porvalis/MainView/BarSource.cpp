/*
 * Gives QML the bar's text and button, read from the model on each call rather than cached, and
 * relays the model's change signal.
 */
#include "Porvalis/MainView/BarSource.h"

#include <QVariantMap>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

BarSource::BarSource(QObject* parent) : ModelBridge(parent) {
    follow({&PorvalisModel::barChanged}, [this] { emit barChanged(); });
}

QString BarSource::line() const {
    return model() ? model()->barLine() : QString();
}

QVariant BarSource::button() const {
    if (!model() || !model()->bar().button) return {};
    const auto made = BarButtonLook::make(*model()->bar().button);
    return QVariantMap{{QStringLiteral("title"), made.title}, {QStringLiteral("prominent"), made.prominent}};
}

// The look is made again from the model's current button, so the action matches the bar at the
// time of the press.
void BarSource::press() const {
    if (!model()) return;
    if (const auto& button = model()->bar().button)
        BarButtonLook::make(*button).action(BarActions::of(*model()));
}

}  // namespace porvalis
