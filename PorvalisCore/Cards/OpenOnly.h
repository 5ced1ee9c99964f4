#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// Apps that the hub only opens and never installs, updates or removes. The model owns the set of
// their identifiers; with an empty set every operation here behaves as for any other app.
namespace OpenOnly {

// From an app identifier to the bundles found for it.
using Lookup = std::function<std::vector<std::filesystem::path>(const std::string& id)>;

// The look-up the installed-copies scan uses. With `onlyRoot`, apps outside the set are looked up
// nowhere (the scan then sees the install root alone). Apps in the set are looked for first among
// the immediate contents of each root, in order, read through `reader` (a root that cannot be read,
// or does not answer, adds nothing), then by the system; duplicates stay.
Lookup lookup(bool onlyRoot, std::set<std::string> openOnly, std::vector<std::filesystem::path> roots,
              Lookup system, platform::PlaceReader reader = platform::PlaceReader::live());

// Whether the update sessions may check or install an update of the app. `bundleId` is the
// installed bundle's own identifier, when known.
bool allowsUpdates(std::string_view id, const std::optional<std::string>& bundleId,
                   const std::set<std::string>& openOnly);

// The copy of an open-only app to show: among the copies the scan found directly in one of the
// roots (InstalledCopy::root), the first running one, else the first. Reads the copies only, so it
// may run on the main thread.
std::optional<InstalledCopy> primaryCopy(const std::vector<InstalledCopy>& copies,
                                         const std::vector<std::filesystem::path>& roots);

}  // namespace OpenOnly
}  // namespace porvalis
