#include "PorvalisCore/Installed/InstalledScan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"
#include "Platform/Workspace/Workspace.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "PorvalisCore/Unpack/BundleFacts.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> listing(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool isWithin(const fs::path& path, const fs::path& folder) {
    const auto inner = platform::resolvedPath(path), outer = platform::resolvedPath(folder);
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

std::map<std::string, std::vector<InstalledCopy>> InstalledScan::scan(
    const std::vector<std::string>& ids) const {
    const std::set<std::string> wanted(ids.begin(), ids.end());
    std::map<std::string, std::vector<fs::path>> candidates;
    for (const auto& root : roots) {
        for (const auto& item : listing(root)) {
            if (item.extension() != ".app") continue;
            const auto facts = BundleFacts::read(item);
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
            auto path = platform::resolvedPath(candidate);
            if (!seen.insert(path).second) continue;
            // A volume whose state cannot be read counts as writable.
            if (platform::Volume::isRemovableMount(path) ||
                platform::Volume::isReadOnly(candidate).value_or(false))
                continue;
            auto facts = BundleFacts::read(candidate);
            if (!facts || facts->id != id) continue;
            if (!inTrustedRoot(path, roots) && !ours(path, id)) continue;
            copies[id].push_back({std::move(path), std::move(facts->version), std::move(facts->build),
                                  running(id, candidate)});
        }
    }
    return copies;
}

bool InstalledScan::inTrustedRoot(const fs::path& bundle, const std::vector<fs::path>& roots) {
    const auto folder = platform::resolvedPath(bundle).parent_path();
    return std::any_of(roots.begin(), roots.end(), [&](const fs::path& root) {
        return platform::resolvedPath(root) == folder && !platform::othersCanChange(root);
    });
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

InstalledScan InstalledScan::live(std::vector<fs::path> roots, std::optional<fs::path> lookupWithin) {
    return {std::move(roots),
            [known = workspaceLookup(), within = std::move(lookupWithin)](const std::string& id) {
                auto urls = known(id);
                if (within) std::erase_if(urls, [&](const fs::path& url) { return !isWithin(url, *within); });
                return urls;
            },
            AppControl::running, CodeCheck::holdsSeal};
}

}  // namespace porvalis
