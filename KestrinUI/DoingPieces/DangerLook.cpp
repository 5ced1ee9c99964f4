/*
 * Picks opacity and scale by state; disabled is tested first and outranks pressed.
 */
#include "KestrinUI/DoingPieces/DangerLook.h"

namespace kestrin::ui {

DangerLook DangerLook::of(bool enabled, bool pressed, bool reduceMotion) {
    if (!enabled) return {0.4, 1};
    if (!pressed) return {1, 1};
    return {0.85, reduceMotion ? 1.0 : 0.97};
}

}  // namespace kestrin::ui
