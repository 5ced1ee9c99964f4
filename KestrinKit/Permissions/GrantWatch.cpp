/*
 * Compares each observation with the stored one, then stores it, so a change is reported once.
 */
#include "KestrinKit/Permissions/GrantWatch.h"

namespace kestrin {

std::optional<GrantWatch::Change> GrantWatch::update(bool now) {
    const auto before = granted;
    granted = now;
    if (!before || *before == now) return std::nullopt;
    return now ? Change::landed : Change::lost;
}

}  // namespace kestrin
