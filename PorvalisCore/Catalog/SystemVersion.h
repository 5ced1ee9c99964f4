#pragma once
#include <compare>
#include <cstdint>
#include <string_view>

#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// A system version as major, minor and patch, ordered in that order: the running system's and
// the lowest one a catalog row runs on.
struct SystemVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // The first three of the dot-separated pieces, empty pieces dropped ("26..4" is 26.4.0); a
    // piece is a decimal integer with an optional sign ("+27" is 27) and counts as 0 when it is
    // anything else; missing pieces are 0.
    static SystemVersion parse(std::string_view text);
    friend auto operator<=>(const SystemVersion&, const SystemVersion&) = default;
};

// The running system `version` is below the row's `minimumOS`. The card and the Installer both
// ask this, so an app that shows Install never fails as too old. A minimum without numbers is
// never above any system.
bool isTooOld(const PorvalisCatalog::Row& row, const SystemVersion& version);

}  // namespace porvalis
