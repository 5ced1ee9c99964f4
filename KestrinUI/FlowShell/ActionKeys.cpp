/*
 * Decides which keys run an action: enabled, idle and without `returnKey` gives {false, true}.
 */
#include "KestrinUI/FlowShell/ActionKeys.h"

namespace kestrin::ui {

ActionKeys ActionKeys::of(bool enabled, bool returnKey, bool busy) {
    const bool runs = enabled && !busy;
    return {runs && returnKey, runs};
}

}  // namespace kestrin::ui
