#include "KestrinKit/Updates/UpdateRules.h"

namespace kestrin::UpdateRules {

UpdatePick pick(const std::vector<AppcastEntry>& entries, std::string_view running,
                const VersionComparison& compare) {
    const AppcastEntry* best = nullptr;
    for (const auto& entry : entries) {
        if (compare(entry.version, running) != std::strong_ordering::greater) continue;
        if (!best || compare(best->version, entry.version) == std::strong_ordering::less) best = &entry;
    }
    return best ? UpdatePick::offer(*best) : UpdatePick::nothingNewer();
}

}  // namespace kestrin::UpdateRules
