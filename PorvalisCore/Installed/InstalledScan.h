#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// Finds the installed copies of apps of the box: the top level of the install roots, then what
// the system's application look-up knows. The system questions come in as closures. Each copy it
// counts carries why (InstalledCopy::Trust), decided here once: what opens, updates or names a
// copy later reads that.
struct InstalledScan {
    using Copies = std::map<std::string, std::vector<InstalledCopy>>;

    // Searched at their top level, in this order.
    std::vector<std::filesystem::path> roots;
    // The bundles the system knows under an identifier, anywhere.
    std::function<std::vector<std::filesystem::path>(const std::string& id)> lookup;
    // Whether an instance of the app runs from this bundle, given as it was found.
    std::function<bool(const std::string& id, const std::filesystem::path& bundle)> running;
    // Whether this bundle, given with its links resolved, is the app `id` as the maker sealed it
    // (CodeCheck::holdsSeal, through SealedCopies); none when it has not answered in time, as the
    // reader's reads. Asked of each copy once the whole bundle is judged: only the copies it accepts
    // count. The look-up's other places (the folders below the roots, the user's Downloads and
    // Desktop) are where anyone's download lands, and a system with a real application database
    // opens no download whose seal does not hold: a bundle that claims an app's identifier and a
    // higher build, or the maker's bundle with a file changed, must neither become the copy the hub
    // opens nor have the maker's copy offered for the Trash. A copy in a root is asked too: the
    // desktop's launcher starts it without the hub, and its launcher entry follows the copies that
    // count.
    std::function<std::optional<bool>(const std::filesystem::path& bundle, const std::string& id)> ours;
    // Lists the roots, judges them, reads and judges each bundle, with a bound: a root or a bundle
    // that does not answer (a link into a network mount that hangs) hides only itself, from this
    // scan and the scans that meet it while it still hangs, and holds no scan beyond its first wait.
    // The reads of one step (the roots' listings, their bundles, the look-up's, the judgements) start
    // together, so many bundles in one mount that hangs cost about one wait, not one each.
    platform::PlaceReader reader = platform::PlaceReader::live();
    // What the last scan found. A place that does not answer is not a place where its apps are gone:
    // the copies the last scan found directly in a root whose standing or listing did not answer,
    // those whose own bundle or the link that led to it (`foundAt`) did not answer, and those whose
    // place does not answer to the reader now (the look-up's Downloads, say), are kept as they were
    // but not `answers`.
    Copies known = {};
    // Whether the hub refuses this bundle for good: asked of each bundle judged on a writable volume,
    // with its judgement (its resolved path, whether another user can change it now, and the folder
    // judged); true passes it over. None: the judgement alone decides.
    std::function<bool(const std::string& id, const platform::PlaceReader::Judgement& judgement)> refuses =
        {};
    // Told of each copy directly in a root no other user can change whose seal does not hold
    // (`ours` says no): it does not count, and the hub refuses it. None: it is passed over.
    std::function<void(const std::string& id, const std::filesystem::path& bundle)> sealBroken = {};
    // Told of each bundle listed directly in a root that answered but names no identifier, below the
    // resolved root: its
    // Info.plist cannot be read (a FIFO, a file another program holds under a lease, one the user
    // may not read), or is missing or damaged. Which app it is cannot be told, so it counts for
    // none; it still holds its name in the root. None: it is passed over.
    std::function<void(const std::filesystem::path& bundle)> unreadable = {};

    // Each identifier's copies in the order they were first found, once per resolved location.
    // A copy counts only when no other user can change it now: not its bundle, anything in it, nor
    // a folder above it (platform::othersCanChangeBundle, Horizon::now), nor one `refuses`, and only
    // when `ours`. Then one directly in a root counts by its place, `lasting` when no other user could
    // make its path again later either, and any other by its seal. Copies on other or read-only volumes and
    // bundles that name another identifier are skipped; version and build come from the bundle judged, read
    // with its links resolved. Identifiers without a copy have no entry. Never throws for what it
    // finds on disk.
    Copies scan(const std::vector<std::string>& ids) const;

    // The identifiers and locations of `copies`, each checked by its seal: what SealedCopies keeps.
    static std::set<std::pair<std::filesystem::path, std::string>> sealed(const Copies& copies);

    // The workspace's look-up for one scan: its places are listed once, now, and asked for each
    // identifier after; nothing when there is no home folder.
    static std::function<std::vector<std::filesystem::path>(const std::string& id)> workspaceLookup();
};

}  // namespace porvalis
