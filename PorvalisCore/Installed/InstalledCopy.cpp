/*
 * Picks the copy that stands for an app and names the folder a copy lies in, from the recorded
 * paths and builds alone, without touching the disk.
 */
#include "PorvalisCore/Installed/InstalledCopy.h"

#include "Platform/Text/NumericCompare.h"

namespace porvalis {
namespace {

// The folder that holds the bundle, standardised but with its links kept.
std::filesystem::path parentOf(const std::filesystem::path& bundle) {
    auto path = bundle.lexically_normal();
    // A trailing slash leaves an empty last component: "/Apps/X.app/" first becomes "/Apps/X.app",
    // so the result is "/Apps" and not the bundle itself.
    if (!path.has_filename()) path = path.parent_path();
    return path.parent_path();
}

}  // namespace

std::optional<InstalledCopy> InstalledCopy::primary(const std::vector<InstalledCopy>& copies,
                                                    const std::filesystem::path& root) {
    for (const auto& copy : copies) {
        if (!copy.root.empty() && copy.root == root) return copy;
    }
    if (copies.empty()) return std::nullopt;
    const InstalledCopy* best = &copies.front();
    for (const auto& copy : copies) {
        if (platform::compareNumeric(best->build, copy.build) < 0) best = &copy;
    }
    return *best;
}

std::string InstalledCopy::folderName() const {
    const auto folder = parentOf(url);
    // A bundle at "/X.app" has the root as its folder, which has no filename, so "/" is returned
    // whole.
    return folder.has_filename() ? folder.filename().string() : folder.string();
}

}  // namespace porvalis
