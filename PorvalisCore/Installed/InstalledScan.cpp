#include "PorvalisCore/Installed/InstalledScan.h"

#include <algorithm>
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

// Adds to `copies` what `known` found directly in a root that did not answer.
void keepUnanswered(InstalledScan::Copies& copies, const InstalledScan::Copies& known,
                    const platform::PlaceReader::Unanswered& unanswered) {
    for (const auto& [id, before] : known) {
        for (const auto& copy : before) {
            if (copy.root.empty() || !unanswered.contains(copy.root)) continue;
            auto& now = copies[id];
            if (std::ranges::none_of(now, [&](const InstalledCopy& found) { return found.url == copy.url; }))
                now.push_back(copy);
        }
    }
}

}  // namespace

InstalledScan::Copies InstalledScan::scan(const std::vector<std::string>& ids) const {
    const std::set<std::string> wanted(ids.begin(), ids.end());
    platform::PlaceReader::Unanswered unanswered;
    // The roots that answered, by their resolved path, each with the root as given.
    std::map<fs::path, std::pair<fs::path, platform::PlaceReader::Standing>> standings;
    // Each candidate with the root it was listed in, when it was.
    std::map<std::string, std::vector<std::pair<fs::path, fs::path>>> candidates;
    for (const auto& root : roots) {
        const auto standing = reader.stand(root);
        if (!standing) {
            unanswered.insert(root);
            continue;
        }
        standings.try_emplace(standing->resolved, root, *standing);
        platform::PlaceReader::Unanswered missed;
        for (const auto& item : reader.list(root, &missed)) {
            if (item.extension() != ".app") continue;
            const auto bundle = reader.open(item, &missed);
            const auto facts = bundle ? BundleFacts::of(*bundle) : std::nullopt;
            if (facts && wanted.contains(facts->id)) candidates[facts->id].emplace_back(item, root);
        }
        if (!missed.empty()) unanswered.insert(root);
    }
    for (const auto& id : ids) {
        auto& found = candidates[id];
        for (auto& url : lookup(id)) found.emplace_back(std::move(url), fs::path());
    }

    Copies copies;
    for (const auto& [id, found] : candidates) {
        std::set<fs::path> seen;
        for (const auto& [candidate, listedIn] : found) {
            // Read first: a bundle that does not answer is passed over before anything waits on it,
            // and one that names another identifier before anything is asked of it.
            platform::PlaceReader::Unanswered missed;
            const auto claimed = reader.open(candidate, &missed);
            if (!claimed && !missed.empty() && !listedIn.empty()) unanswered.insert(listedIn);
            auto claimedFacts = claimed ? BundleFacts::of(*claimed) : std::nullopt;
            if (!claimedFacts || claimedFacts->id != id) continue;
            auto path = platform::resolvedPath(candidate);
            if (!seen.insert(path).second) continue;
            // A volume whose state cannot be read counts as writable.
            if (platform::Volume::isRemovableMount(path) ||
                platform::Volume::isReadOnly(path).value_or(false))
                continue;
            const auto root = standings.find(path.parent_path());
            const bool inRoot = root != standings.end() && !root->second.second.othersCanChangeNow;
            // Elsewhere the seal is asked before the bundle's files are walked, and it checks the
            // signature first: a bundle of many files that only claims the identifier costs little.
            if (!inRoot && (platform::othersCanChange(path, platform::Horizon::now) || !ours(path, id)))
                continue;
            if (platform::othersCanChangeBundle(path, platform::Horizon::now)) continue;
            // Found through a link, the bundle is read again where the links led, after the
            // judgement, as the link may have led elsewhere at the first read: what is shown is
            // what was judged.
            auto facts = claimedFacts;
            if (path != candidate) {
                const auto bundle = reader.open(path);
                facts = bundle ? BundleFacts::of(*bundle) : std::nullopt;
            }
            if (!facts || facts->id != id) continue;
            InstalledCopy copy{path, std::move(facts->version), std::move(facts->build), false,
                               InstalledCopy::Trust::seal};
            if (inRoot) {
                copy.trust = root->second.second.othersCanChangeLater ? InstalledCopy::Trust::place
                                                                      : InstalledCopy::Trust::lasting;
                copy.root = root->second.first;
            }
            copy.running = running(id, candidate);
            copies[id].push_back(std::move(copy));
        }
    }
    keepUnanswered(copies, known, unanswered);
    return copies;
}

std::set<std::pair<fs::path, std::string>> InstalledScan::sealed(const Copies& copies) {
    std::set<std::pair<fs::path, std::string>> found;
    for (const auto& [id, list] : copies) {
        for (const auto& copy : list) {
            if (copy.trust == InstalledCopy::Trust::seal) found.emplace(copy.url, id);
        }
    }
    return found;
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
