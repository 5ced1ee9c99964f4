#include "PorvalisCore/Installed/InstalledScan.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <system_error>

#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"
#include "Platform/Workspace/Workspace.h"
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
            copies[id].push_back({std::move(path), std::move(facts->version), std::move(facts->build),
                                  running(id, candidate)});
        }
    }
    return copies;
}

InstalledScan InstalledScan::live(std::vector<fs::path> roots, std::optional<fs::path> lookupWithin) {
    return {std::move(roots),
            [within = std::move(lookupWithin)](const std::string& id) -> std::vector<fs::path> {
                std::vector<fs::path> urls;
                try {
                    urls = platform::Workspace::urlsForApplications(id);
                } catch (const std::system_error&) {
                    // No home folder: the look-up knows nothing, as for an unknown identifier.
                    return {};
                }
                if (within) std::erase_if(urls, [&](const fs::path& url) { return !isWithin(url, *within); });
                return urls;
            },
            AppControl::running};
}

}  // namespace porvalis
