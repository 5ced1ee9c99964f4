/*
 * Derives what a sidebar tile draws and speaks from loosely typed QML values. Bar width, fraction
 * display and the spoken text all read the busy value through busyOf, so they agree on what is
 * idle, unknown or a fraction.
 */
#include "KestrinUI/FlowShell/AreaTile.h"

#include <algorithm>
#include <cmath>

#include "KestrinKit/Text/Copy.h"

namespace kestrin::ui {
namespace {

constexpr double barLength = 24;
// 2^63: a percentage at or beyond it does not round to a 64-bit integer.
constexpr double percentLimit = 9223372036854775808.0;

}  // namespace

// Gives nullopt for idle, which covers every value that is not an AreaBusy.
std::optional<AreaBusy> AreaTile::busyOf(const QVariant& busy) {
    if (busy.metaType() != QMetaType::fromType<AreaBusy>()) return std::nullopt;
    const auto value = busy.value<AreaBusy>();
    if (!value.known()) return value;
    // The finite test is needed for NaN, which would pass the limit comparison.
    if (!std::isfinite(value.fraction()) || std::abs(value.fraction() * 100) >= percentLimit)
        return AreaBusy::unknown();
    return value;
}

double AreaTile::barWidth(const QVariant& busy) {
    const auto value = busyOf(busy);
    if (!value) return 0;
    if (!value->known()) return barLength;
    // 0.5 gives 12; 0.05 is raised to 0.125 and gives 3, and 2.0 is cut to the full 24.
    return barLength * std::clamp(value->fraction(), 0.125, 1.0);
}

bool AreaTile::showsFraction(const QVariant& busy) {
    const auto value = busyOf(busy);
    return value && value->known();
}

QString AreaTile::spoken(const QVariant& busy, const QVariant& count, const QString& countSpoken) {
    QStringList parts;
    if (const auto value = busyOf(busy))
        parts << QString::fromStdString(value->known() ? Copy::Flow::busy(value->fraction())
                                                       : Copy::Flow::working());
    if (showsCount(count) && !countSpoken.isEmpty()) parts << countSpoken;
    return parts.join(QStringLiteral(", "));
}

bool AreaTile::showsCount(const QVariant& count) {
    bool ok = false;
    const auto value = count.toLongLong(&ok);
    // Undefined, null, text that is no number, zero and negative counts all hide the count.
    return count.isValid() && !count.isNull() && ok && value >= 1;
}

QString AreaTile::shortcut(int index) {
    if (index < 0 || index > 8) return {};
    return QStringLiteral("Ctrl+%1").arg(index + 1);
}

}  // namespace kestrin::ui
