/*
 * Finds the bundles of open-only apps, picks the copy to show and blocks their updates. lookup
 * builds the function a scan calls per identifier, with appendBundles searching one root at a
 * time; primaryCopy then chooses among the scan's results. The set and roots come in as arguments,
 * and nothing is kept here between calls.
 */
#include "PorvalisCore/Cards/OpenOnly.h"

#include <algorithm>
#include <utility>

#include "PorvalisCore/Unpack/BundleFacts.h"

namespace porvalis {

namespace {

namespace fs = std::filesystem;

// The bundles directly in `root` whose Info.plist names `id`, in listing order, read through the
// place layer: a root that does not answer adds nothing, and holds only the layer's thread.
void appendBundles(const platform::PlaceReader& reader, const fs::path& root, const std::string& id,
                   std::vector<fs::path>& found) {
    auto apps = reader.list(root);
    // Must come before the open, so that bundles[i] belongs to apps[i]. The match is exact:
    // Foo.APP is dropped.
    std::erase_if(apps, [](const fs::path& item) { return item.extension() != ".app"; });
    const auto bundles = reader.open(apps);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const auto facts = bundles[i] ? BundleFacts::of(*bundles[i]) : std::nullopt;
        if (facts && facts->id == id) found.push_back(apps[i]);
    }
}

}  // namespace

OpenOnly::Lookup OpenOnly::lookup(bool onlyRoot, std::set<std::string> openOnly, std::vector<fs::path> roots,
                                  Lookup system, platform::PlaceReader reader) {
    // The returned function owns its set and roots, so a later change to the caller's set needs a
    // new look-up.
    return [onlyRoot, openOnly = std::move(openOnly), roots = std::move(roots), system = std::move(system),
            reader = std::move(reader)](const std::string& id) -> std::vector<fs::path> {
        const bool inSet = openOnly.contains(id);
        if (!inSet) return onlyRoot ? std::vector<fs::path>{} : system(id);
        std::vector<fs::path> found;
        for (const auto& root : roots) appendBundles(reader, root, id, found);
        auto more = system(id);
        found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        return found;
    };
}

bool OpenOnly::allowsUpdates(std::string_view id, const std::optional<std::string>& bundleId,
                             const std::set<std::string>& openOnly) {
    if (openOnly.contains(std::string(id))) return false;
    // With only "a" in the set, id "b" with bundle "a" is refused, while id "b" with an unknown
    // bundle is allowed.
    return !bundleId || !openOnly.contains(*bundleId);
}

std::optional<InstalledCopy> OpenOnly::primaryCopy(const std::vector<InstalledCopy>& copies,
                                                   const std::vector<fs::path>& roots) {
    std::optional<InstalledCopy> first;
    for (const auto& copy : copies) {
        if (copy.root.empty() || std::find(roots.begin(), roots.end(), copy.root) == roots.end()) continue;
        // A running copy ends the search, while an idle one is kept only if it is the first: idle
        // A, then running B, gives B.
        if (copy.running) return copy;
        if (!first) first = copy;
    }
    return first;
}

}  // namespace porvalis
