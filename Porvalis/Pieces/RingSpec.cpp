#include "Porvalis/Pieces/RingSpec.h"

#include <algorithm>

namespace porvalis {

RingSpec ringSpec(std::optional<double> fraction, bool stoppable, bool offscreen) {
    RingSpec spec;
    spec.stopMark = stoppable;
    if (fraction) {
        if (*fraction > 0) {
            spec.progress = RingSpec::Progress::arc;
            spec.trim = std::clamp(*fraction, 0.02, 1.0);
            spec.glow = true;
        }
    } else if (offscreen) {
        spec.progress = RingSpec::Progress::stillArc;
        spec.trim = 0.3;
    } else {
        spec.progress = RingSpec::Progress::spinner;
        spec.trim = 0.3;
        spec.glow = true;
    }
    return spec;
}

}  // namespace porvalis
