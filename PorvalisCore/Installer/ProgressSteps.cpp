/*
 * Filters progress by its rise over the last fraction passed on.
 */
#include "PorvalisCore/Installer/ProgressSteps.h"

namespace porvalis {

std::optional<double> ProgressSteps::step(double fraction) {
    // The difference is signed, so a fall is held back until restart(). The initial -1 lets a
    // first 0 through, as 0 - (-1) is 1.
    if (fraction - last_ < 0.01) return std::nullopt;
    last_ = fraction;
    return fraction;
}

}  // namespace porvalis
