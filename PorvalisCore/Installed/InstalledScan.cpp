#include "PorvalisCore/Installed/InstalledScan.h"

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Workspace/ReadKind.h"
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
// be read now. That place is one this scan met, or one where a read of any scan still hangs (the
// user's Downloads, listed by the look-up), whether the scan named the copy by its url or met it
// through a link.
void keepUnanswered(InstalledScan::Copies& copies, const InstalledScan::Copies& known,
                    const Unanswered& unanswered, const platform::PlaceReader& reader) {
    const auto silent = [&](const fs::path& place) {
        return !place.empty() && (unanswered.bundles.contains(place) || !reader.answers(place));
    };
    for (const auto& [id, before] : known) {
        for (const auto& copy : before) {
            if (!unanswered.hides(copy) && !silent(copy.url) && !silent(copy.foundAt)) continue;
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

// A bundle that may be a copy of an app: where it was met, and the bundle read there, with what it
// claims.
struct Candidate {
    std::string id;
    fs::path url;
    Listed listed;
    std::optional<platform::Bundle> bundle;
    std::optional<BundleFacts> claimed;
};

}  // namespace

InstalledScan::Copies InstalledScan::scan(const std::vector<std::string>& ids) const {
    const std::set<std::string> wanted(ids.begin(), ids.end());
    Unanswered unanswered;
    // Each step's reads start together: places that do not answer cost about one wait per step, not
    // one each.
    // The roots that answered, by their resolved path, each with the root as given.
    std::map<fs::path, std::pair<fs::path, platform::PlaceReader::Standing>> standings;
    std::vector<fs::path> listedRoots;
    std::vector<Listed> listedAs;
    for (const auto& root : roots) {
        const auto standing = reader.stand(root);
        if (!standing) {
            unanswered.roots.insert(root);
            continue;
        }
        standings.try_emplace(standing->resolved, root, *standing);
        listedRoots.push_back(root);
        listedAs.push_back({root, standing->resolved});
    }
    platform::PlaceReader::Unanswered missedRoots;
    const auto listings = reader.list(listedRoots, &missedRoots);
    unanswered.roots.insert(missedRoots.begin(), missedRoots.end());
    std::vector<fs::path> items;
    std::vector<Listed> itemsListed;
    for (std::size_t i = 0; i < listings.size(); ++i) {
        for (const auto& item : listings[i]) {
            if (item.extension() != ".app") continue;
            items.push_back(item);
            itemsListed.push_back(listedAs[i]);
        }
    }
    platform::PlaceReader::Unanswered missedItems;
    const auto bundles = reader.open(items, &missedItems);
    std::map<std::string, std::vector<Candidate>> byId;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (missedItems.contains(items[i])) unanswered.addBundle(items[i], itemsListed[i].resolvedRoot);
        auto facts = bundles[i] ? BundleFacts::of(*bundles[i]) : std::nullopt;
        if (bundles[i] && !facts && unreadable) unreadable(itemsListed[i].resolvedRoot / items[i].filename());
        if (facts && wanted.contains(facts->id))
            byId[facts->id].push_back({facts->id, items[i], itemsListed[i], bundles[i], facts});
    }
    // The look-up's bundles are read first: one that names another identifier is passed over before
    // anything is asked of it.
    std::vector<Candidate> looked;
    for (const auto& id : ids) {
        for (auto& url : lookup(id)) looked.push_back({id, std::move(url), {}, std::nullopt, std::nullopt});
    }
    std::vector<fs::path> lookedUrls;
    for (const auto& candidate : looked) lookedUrls.push_back(candidate.url);
    platform::PlaceReader::Unanswered missedLooked;
    const auto lookedBundles = reader.open(lookedUrls, &missedLooked);
    for (std::size_t i = 0; i < looked.size(); ++i) {
        if (missedLooked.contains(looked[i].url)) unanswered.addBundle(looked[i].url, {});
        looked[i].bundle = lookedBundles[i];
        looked[i].claimed = lookedBundles[i] ? BundleFacts::of(*lookedBundles[i]) : std::nullopt;
        if (looked[i].claimed && looked[i].claimed->id == looked[i].id)
            byId[looked[i].id].push_back(std::move(looked[i]));
    }
    std::vector<const Candidate*> candidates;
    std::vector<fs::path> candidateUrls;
    for (const auto& [id, found] : byId) {
        for (const auto& candidate : found) {
            candidates.push_back(&candidate);
            candidateUrls.push_back(candidate.url);
        }
    }
    const auto judgements = reader.judge(candidateUrls);

    Copies copies;
    std::map<std::string, std::set<fs::path>> seen;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& candidate = *candidates[i];
        const auto& id = candidate.id;
        // Each read of the candidate is bounded: one that does not answer passes it over, and what
        // the last scan found there is kept.
        const auto didNotAnswer = [&] { unanswered.addBundle(candidate.url, candidate.listed.resolvedRoot); };
        const auto& judgement = judgements[i];
        if (!judgement) {
            didNotAnswer();
            continue;
        }
        const auto& path = judgement->resolved;
        if (!seen[id].insert(path).second) continue;
        if (judgement->removableOrReadOnly) continue;
        if (refuses && refuses(id, *judgement)) continue;
        if (judgement->othersCanChangeNow) continue;
        const auto root = standings.find(path.parent_path());
        const bool inRoot = root != standings.end() && !root->second.second.othersCanChangeNow;
        // The seal is asked only once the whole bundle is judged: its memo (SealedCopies) holds
        // only for copies no other user can change. It is asked of a copy in a root too, as the
        // desktop's launcher starts that copy without the hub.
        const auto sealed = ours(path, id);
        if (!sealed) {
            didNotAnswer();
            continue;
        }
        if (!*sealed) {
            if (inRoot && sealBroken) sealBroken(id, path);
            continue;
        }
        // Found through a link, the bundle is read again where the links led, after the judgement,
        // as the link may have led elsewhere at the first read: what is shown is what was judged.
        auto bundle = candidate.bundle;
        auto facts = candidate.claimed;
        if (path != candidate.url) {
            platform::PlaceReader::Unanswered missed;
            bundle = reader.open(path, &missed);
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
        if (path != candidate.url) copy.foundAt = candidate.url;
        // The bundle as read above; only the icon file's look waits on the place.
        copy.icon =
            reader
                .read<std::optional<fs::path>>(platform::ReadKind::icon, path,
                                               [app = *bundle] { return platform::AppBundle::iconFile(app); })
                .value_or(std::nullopt);
        copy.running = running(id, candidate.url);
        copies[id].push_back(std::move(copy));
    }
    keepUnanswered(copies, known, unanswered, reader);
    return copies;
}

std::set<std::pair<fs::path, std::string>> InstalledScan::sealed(const Copies& copies) {
    std::set<std::pair<fs::path, std::string>> found;
    for (const auto& [id, list] : copies) {
        for (const auto& copy : list) {
            found.emplace(copy.url, id);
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
