/*
 * Maps a fraction and two flags to a RingSpec. A fraction of 0 or less leaves progress, trim and
 * glow at their defaults, while stopMark follows stoppable in every state, even with nothing in
 * progress.
 */
#include "Porvalis/Pieces/RingSpec.h"

#include <algorithm>

namespace porvalis {

RingSpec ringSpec(std::optional<double> fraction, bool stoppable, bool offscreen) {
    RingSpec made;
    made.stopMark = stoppable;
    if (fraction) {
        if (*fraction > 0) {
            made.progress = RingSpec::Progress::arc;
            made.trim = std::clamp(*fraction, 0.02, 1.0);
            made.glow = true;
        }
    } else if (offscreen) {
        made.progress = RingSpec::Progress::stillArc;
        made.trim = 0.3;
    } else {
        made.progress = RingSpec::Progress::spinner;
        made.trim = 0.3;
        made.glow = true;
    }
    return made;
}

}  // namespace porvalis
