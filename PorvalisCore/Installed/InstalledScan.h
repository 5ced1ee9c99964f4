#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// Finds the installed copies of apps of the box: the top level of the install roots, then what
// the system's application look-up knows. The system questions come in as closures.
struct InstalledScan {
    // Searched at their top level, in this order.
    std::vector<std::filesystem::path> roots;
    // The bundles the system knows under an identifier, anywhere.
    std::function<std::vector<std::filesystem::path>(const std::string& id)> lookup;
    // Whether an instance of the app runs from this bundle, given as it was found.
    std::function<bool(const std::string& id, const std::filesystem::path& bundle)> running;
    // Whether this bundle, given with its links resolved, is the app `id` as the maker sealed it
    // (CodeCheck::holdsSeal, through SealedCopies). Asked of each copy that does not lie directly
    // in one of trustedRoots(roots); only the copies it accepts count. The look-up's other
    // places (the folders below the roots, the user's Downloads and Desktop), like a root that
    // anyone may write to, are where anyone's download lands, and a system with a real application
    // database opens no download whose seal does not hold: a bundle that claims an app's identifier
    // and a higher build, or the maker's bundle with a file changed, must neither become the copy
    // the hub opens nor have the maker's copy offered for the Trash.
    std::function<bool(const std::filesystem::path& bundle, const std::string& id)> ours;
    // Lists the roots and reads each bundle, with a bound: a root or a bundle that does not answer
    // (a link into a network mount that hangs) hides only itself, from this scan and the scans
    // that meet it while it still hangs, and holds no scan beyond its first wait.
    platform::PlaceReader reader = platform::PlaceReader::live();

    // The `roots` no other user can change (platform::othersCanChange), with their links
    // resolved: a copy whose resolved folder is one of them counts without asking `ours`.
    static std::set<std::filesystem::path> trustedRoots(const std::vector<std::filesystem::path>& roots);

    // Each identifier's copies in the order they were first found, once per resolved location,
    // skipping copies on other or read-only volumes, bundles that name another identifier and
    // copies outside a trusted root that are not ours. Identifiers without a copy have no entry.
    // Never throws for what it finds on disk.
    std::map<std::string, std::vector<InstalledCopy>> scan(const std::vector<std::string>& ids) const;

    // The workspace's look-up for one scan: its places are listed once, now, and asked for each
    // identifier after; nothing when there is no home folder.
    static std::function<std::vector<std::filesystem::path>(const std::string& id)> workspaceLookup();
};

}  // namespace porvalis
