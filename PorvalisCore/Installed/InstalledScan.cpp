#include "PorvalisCore/Installed/InstalledScan.h"

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Workspace/Workspace.h"
#include "PorvalisCore/Unpack/BundleFacts.h"

namespace porvalis {
namespace {
namespace fs = std::filesystem;

// The places of this scan that did not answer: a root (its standing or its listing) hides what the
// last scan found directly in it, a bundle only itself.
struct Unanswered {
    std::set<fs::path> roots;
    // As the scan was given them, and for those listed in a root, also below the resolved root, as
    // the last scan named its copies.
    std::set<fs::path> bundles;

    // A bundle as given, and below `resolvedRoot` when it was listed in a root (else empty).
    void addBundle(const fs::path& bundle, const fs::path& resolvedRoot) {
        bundles.insert(bundle);
        if (!resolvedRoot.empty()) bundles.insert(resolvedRoot / bundle.filename());
    }

    bool hides(const InstalledCopy& copy) const {
        return (!copy.root.empty() && roots.contains(copy.root)) || bundles.contains(copy.url);
    }
};

// Adds to `copies` what `known` found in a place that did not answer, not answering: its files cannot
// be read now.
void keepUnanswered(InstalledScan::Copies& copies, const InstalledScan::Copies& known,
                    const Unanswered& unanswered) {
    for (const auto& [id, before] : known) {
        for (const auto& copy : before) {
            if (!unanswered.hides(copy)) continue;
            auto& now = copies[id];
            if (std::ranges::any_of(now, [&](const InstalledCopy& found) { return found.url == copy.url; }))
                continue;
            auto kept = copy;
            kept.answers = false;
            now.push_back(std::move(kept));
        }
    }
}

// Where a candidate was found: the root as given and its resolved path, or nowhere (the look-up).
struct Listed {
    fs::path root;
    fs::path resolvedRoot;
};

}  // namespace

InstalledScan::Copies InstalledScan::scan(const std::vector<std::string>& ids) const {
    const std::set<std::string> wanted(ids.begin(), ids.end());
    Unanswered unanswered;
    // The roots that answered, by their resolved path, each with the root as given.
    std::map<fs::path, std::pair<fs::path, platform::PlaceReader::Standing>> standings;
    std::map<std::string, std::vector<std::pair<fs::path, Listed>>> candidates;
    for (const auto& root : roots) {
        const auto standing = reader.stand(root);
        if (!standing) {
            unanswered.roots.insert(root);
            continue;
        }
        standings.try_emplace(standing->resolved, root, *standing);
        const Listed listed{root, standing->resolved};
        platform::PlaceReader::Unanswered missed;
        const auto items = reader.list(root, &missed);
        if (!missed.empty()) unanswered.roots.insert(root);
        for (const auto& item : items) {
            if (item.extension() != ".app") continue;
            const auto bundle = reader.open(item, &missed);
            const auto facts = bundle ? BundleFacts::of(*bundle) : std::nullopt;
            if (facts && wanted.contains(facts->id)) candidates[facts->id].emplace_back(item, listed);
        }
        for (const auto& bundle : missed) {
            if (bundle != root) unanswered.addBundle(bundle, standing->resolved);
        }
    }
    for (const auto& id : ids) {
        auto& found = candidates[id];
        for (auto& url : lookup(id)) found.emplace_back(std::move(url), Listed{});
    }

    Copies copies;
    for (const auto& [id, found] : candidates) {
        std::set<fs::path> seen;
        for (const auto& [candidate, listed] : found) {
            // Each read of the candidate is bounded: one that does not answer passes it over, and
            // what the last scan found there is kept.
            const auto didNotAnswer = [&, &candidate = candidate, &listed = listed] {
                unanswered.addBundle(candidate, listed.resolvedRoot);
            };
            // Read first: one that names another identifier is passed over before anything is asked
            // of it.
            platform::PlaceReader::Unanswered missed;
            const auto claimed = reader.open(candidate, &missed);
            if (!missed.empty()) didNotAnswer();
            auto claimedFacts = claimed ? BundleFacts::of(*claimed) : std::nullopt;
            if (!claimedFacts || claimedFacts->id != id) continue;
            const auto judgement = reader.judge(candidate);
            if (!judgement) {
                didNotAnswer();
                continue;
            }
            const auto& path = judgement->resolved;
            if (!seen.insert(path).second) continue;
            if (judgement->removableOrReadOnly || judgement->othersCanChangeNow) continue;
            const auto root = standings.find(path.parent_path());
            const bool inRoot = root != standings.end() && !root->second.second.othersCanChangeNow;
            // The seal is asked only once the whole bundle is judged: its memo (SealedCopies) holds
            // only for copies no other user can change.
            if (!inRoot) {
                const auto sealed = ours(path, id);
                if (!sealed) didNotAnswer();
                if (!sealed.value_or(false)) continue;
            }
            // Found through a link, the bundle is read again where the links led, after the
            // judgement, as the link may have led elsewhere at the first read: what is shown is
            // what was judged.
            auto facts = claimedFacts;
            if (path != candidate) {
                const auto bundle = reader.open(path, &missed);
                if (!missed.empty()) didNotAnswer();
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
            copy.icon =
                reader
                    .read<std::optional<fs::path>>(
                        "icon", candidate, [app = *claimed] { return platform::AppBundle::iconFile(app); })
                    .value_or(std::nullopt);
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
