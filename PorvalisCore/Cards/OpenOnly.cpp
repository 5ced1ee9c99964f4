#include "PorvalisCore/Cards/OpenOnly.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "PorvalisCore/Unpack/BundleFacts.h"

namespace porvalis {

namespace {

namespace fs = std::filesystem;

// The bundles directly in `root` whose Info.plist names `id`, in listing order.
void appendBundles(const fs::path& root, const std::string& id, std::vector<fs::path>& found) {
    std::error_code error;
    fs::directory_iterator entries(root, error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const auto& item = entries->path();
        if (item.extension() != ".app") continue;
        const auto facts = BundleFacts::read(item);
        if (facts && facts->id == id) found.push_back(item);
    }
}

}  // namespace

OpenOnly::Lookup OpenOnly::lookup(bool onlyRoot, std::set<std::string> openOnly, std::vector<fs::path> roots,
                                  Lookup system) {
    return [onlyRoot, openOnly = std::move(openOnly), roots = std::move(roots),
            system = std::move(system)](const std::string& id) -> std::vector<fs::path> {
        const bool inSet = openOnly.contains(id);
        if (!inSet) return onlyRoot ? std::vector<fs::path>{} : system(id);
        std::vector<fs::path> found;
        for (const auto& root : roots) appendBundles(root, id, found);
        auto more = system(id);
        found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        return found;
    };
}

bool OpenOnly::allowsUpdates(std::string_view id, const std::optional<std::string>& bundleId,
                             const std::set<std::string>& openOnly) {
    if (openOnly.contains(std::string(id))) return false;
    return !bundleId || !openOnly.contains(*bundleId);
}

std::optional<InstalledCopy> OpenOnly::primaryCopy(const std::vector<InstalledCopy>& copies,
                                                   const std::vector<fs::path>& roots) {
    std::optional<InstalledCopy> first;
    for (const auto& copy : copies) {
        if (copy.root.empty() || std::find(roots.begin(), roots.end(), copy.root) == roots.end()) continue;
        if (copy.running) return copy;
        if (!first) first = copy;
    }
    return first;
}

}  // namespace porvalis
