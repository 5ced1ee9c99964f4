/*
 * Turns a badge label into a D-Bus signal carrying the application's URI and the count, sent
 * without waiting for a listener.
 */
#include "Platform/Desktop/Bus/DockTile.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace platform {

DockTile::DockTile(QDBusConnection bus, QString desktopEntry)
    : bus_(std::move(bus)),
      appUri_(QStringLiteral("application://") + desktopEntry + QStringLiteral(".desktop")) {}

void DockTile::setBadgeLabel(const std::optional<QString>& label) {
    bool isCount = false;
    // Text such as "new" leaves isCount false and count 0, which hides the badge; "12" gives 12
    // and true.
    const qint64 count = label ? label->toLongLong(&isCount) : 0;
    auto signal = QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interfaceName),
                                             QStringLiteral("Update"));
    signal << appUri_
           << QVariantMap{{QStringLiteral("count"), count}, {QStringLiteral("count-visible"), isCount}};
    bus_.send(signal);
}

}  // namespace platform
