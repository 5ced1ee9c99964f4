/*
 * Computes the scroll position that brings a focused item into view.
 */
#include "KestrinUI/Controls/FocusScrollMath.h"

#include <algorithm>

namespace kestrin::ui {

double FocusScrollMath::contentY(double top, double bottom, double contentY, double viewHeight,
                                 double contentHeight, double margin) {
    double y = contentY;
    if (bottom + margin > y + viewHeight) y = bottom + margin - viewHeight;
    // Tested second so the top wins: for an item from 50 to 300, a view 100 high at 0 and margin
    // 10, y becomes 210, then 40.
    if (top - margin < y) y = top - margin;
    return std::clamp(y, 0.0, std::max(0.0, contentHeight - viewHeight));
}

}  // namespace kestrin::ui
