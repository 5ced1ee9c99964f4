#include "PorvalisCore/Installed/InstalledScan.h"

#include <memory>
#include <set>
#include <system_error>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"
#include "Platform/Workspace/Workspace.h"
#include "PorvalisCore/Unpack/BundleFacts.h"

namespace porvalis {
namespace {
namespace fs = std::filesystem;
}  // namespace

std::map<std::string, std::vector<InstalledCopy>> InstalledScan::scan(
    const std::vector<std::string>& ids) const {
    const std::set<std::string> wanted(ids.begin(), ids.end());
    const auto trusted = trustedRoots(roots);
    std::map<std::string, std::vector<fs::path>> candidates;
    for (const auto& root : roots) {
        for (const auto& item : reader.list(root)) {
            if (item.extension() != ".app") continue;
            const auto bundle = reader.open(item);
            const auto facts = bundle ? BundleFacts::of(*bundle) : std::nullopt;
            if (facts && wanted.contains(facts->id)) candidates[facts->id].push_back(item);
        }
    }
    for (const auto& id : ids) {
        auto& found = candidates[id];
        for (auto& url : lookup(id)) found.push_back(std::move(url));
    }

    std::map<std::string, std::vector<InstalledCopy>> copies;
    for (const auto& [id, found] : candidates) {
        std::set<fs::path> seen;
        for (const auto& candidate : found) {
            // Read first: a bundle that does not answer is passed over before anything waits on it.
            const auto bundle = reader.open(candidate);
            if (!bundle) continue;
            auto path = platform::resolvedPath(candidate);
            if (!seen.insert(path).second) continue;
            // A volume whose state cannot be read counts as writable.
            if (platform::Volume::isRemovableMount(path) ||
                platform::Volume::isReadOnly(candidate).value_or(false))
                continue;
            auto facts = BundleFacts::of(*bundle);
            if (!facts || facts->id != id) continue;
            if (!trusted.contains(path.parent_path()) && !ours(path, id)) continue;
            copies[id].push_back({std::move(path), std::move(facts->version), std::move(facts->build),
                                  running(id, candidate)});
        }
    }
    return copies;
}

std::set<fs::path> InstalledScan::trustedRoots(const std::vector<fs::path>& roots) {
    std::set<fs::path> trusted;
    for (const auto& root : roots) {
        if (!platform::othersCanChange(root)) trusted.insert(platform::resolvedPath(root));
    }
    return trusted;
}

std::function<std::vector<fs::path>(const std::string&)> InstalledScan::workspaceLookup() {
    auto known = std::make_shared<platform::Workspace::Applications>();
    try {
        *known = platform::Workspace::applications();
    } catch (const std::system_error&) {
        // No home folder: the look-up knows nothing, as for an unknown identifier.
    }
    return [known = std::shared_ptr<const platform::Workspace::Applications>(std::move(known))](
               const std::string& id) { return known->urlsFor(id); };
}

}  // namespace porvalis
