/*
 * Probes the wanted variant first and the other only when that misses, so `exists` runs at most
 * twice; the returned name may exist nowhere.
 */
#include "PorvalisCore/Shots/ShotSet.h"

namespace porvalis::ShotSet {

std::string name(const std::string& base, bool dark, const std::function<bool(const std::string&)>& exists) {
    const std::string preferred = base + (dark ? "-dark" : "-light");
    const std::string other = base + (dark ? "-light" : "-dark");
    if (exists(preferred)) return preferred;
    if (exists(other)) return other;
    return preferred;
}

}  // namespace porvalis::ShotSet
