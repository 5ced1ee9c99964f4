/*
 * Throttles checks by the time since `last`, which a forced check moves as well.
 */
#include "PorvalisCore/Updates/ProbeSchedule.h"

namespace porvalis {

bool ProbeSchedule::shouldProbe(Clock::time_point now, std::chrono::seconds interval, bool force) {
    // A gap equal to the interval passes: with 900 s, 899 waits and 900 runs.
    if (!force && last && interval > now - *last) return false;
    last = now;
    return true;
}

}  // namespace porvalis
