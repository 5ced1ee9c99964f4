/*
 * Works out an arriving item's delay by clamping its index before scaling.
 */
#include "KestrinUI/Animated/ArriveDelay.h"

#include <algorithm>

namespace kestrin::ui::ArriveDelay {

double of(int index, bool reduced) {
    return reduced ? 0 : std::clamp(index, 0, 6) * 0.03;
}

}  // namespace kestrin::ui::ArriveDelay
