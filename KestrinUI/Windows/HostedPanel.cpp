/*
 * Turns an item's implicit size into a window size, rounding up so that 120.2 gives 121 and no
 * fraction is clipped.
 */
#include "KestrinUI/Windows/HostedPanel.h"

#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace kestrin::ui {

QSizeF HostedPanel::fittingSize(const QQuickItem* item) {
    const double width = item ? std::ceil(item->implicitWidth()) : 0;
    const double height = item ? std::ceil(item->implicitHeight()) : 0;
    return {std::max(100.0, width), std::max(60.0, height)};
}

}  // namespace kestrin::ui
