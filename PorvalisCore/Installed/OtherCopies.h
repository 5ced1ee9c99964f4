#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// Which copies of an app, besides the one the hub manages, may be offered for the Trash.
struct OtherCopies {
    // False for a path inside a Library folder or inside another app bundle.
    static bool isEligible(std::string_view path);

    // The copies, in order, that are not the primary, not running, answering, eligible by their path
    // and then ours; none without a primary. The copies' paths are the scan's, links resolved:
    // nothing is read but by `ours`, and it only of a copy that answers, so a copy whose place does not
    // answer holds no one.
    static std::vector<InstalledCopy> find(const std::vector<InstalledCopy>& copies,
                                           const std::optional<InstalledCopy>& primary,
                                           const std::function<bool(const std::string&)>& eligible,
                                           const std::function<bool(const std::filesystem::path&)>& ours);

    // `find`'s `ours` as the hub asks it: CodeCheck::isOurTeam, which hashes the whole copy, as a read
    // of the copy through `reader`. A copy that does not answer in time is not ours to offer.
    static std::function<bool(const std::filesystem::path&)> ourTeam(
        platform::PlaceReader reader = platform::PlaceReader::live());
};

}  // namespace porvalis
