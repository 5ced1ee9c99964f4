#pragma once
#include <QSizeF>

class QQuickItem;

namespace kestrin::ui {

// The size a panel or window takes for its content item.
struct HostedPanel {
    // The item's implicit size rounded up, at least 100 × 60 (also the size assumed before anything
    // was measured, and for no item).
    static QSizeF fittingSize(const QQuickItem* item);
};

}  // namespace kestrin::ui
