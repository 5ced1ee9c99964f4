/*
 * Sorts a ring into one of four states, with the fraction looked at first: offscreen counts only
 * when there is none. For example, 0.005 is raised to a trim of 0.02, 1.4 is cut to 1, and 0 draws
 * no arc and no glow.
 */
#include "Porvalis/Pieces/RingLayers.h"

#include <algorithm>

namespace porvalis {

RingLayers ringLayers(std::optional<double> fraction, bool stoppable, bool offscreen) {
    RingLayers made;
    made.stopMark = stoppable;
    if (fraction) {
        if (*fraction > 0) {
            made.progress = RingLayers::Progress::arc;
            made.trim = std::clamp(*fraction, 0.02, 1.0);
            made.glow = true;
        }
    } else if (offscreen) {
        made.progress = RingLayers::Progress::stillArc;
        made.trim = 0.3;
    } else {
        made.progress = RingLayers::Progress::spinner;
        made.trim = 0.3;
        made.glow = true;
    }
    return made;
}

}  // namespace porvalis
