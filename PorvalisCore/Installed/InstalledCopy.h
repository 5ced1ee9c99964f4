#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace porvalis {

// One installed copy of an app of the box, as the scan found it.
struct InstalledCopy {
    std::filesystem::path url;  // the bundle, links resolved
    std::string version;        // CFBundleShortVersionString, empty when missing
    std::string build;          // CFBundleVersion, empty when missing; compared number-aware
    bool running = false;       // an instance ran from this copy at the time of the scan

    // The copy the hub manages: the first that lies directly in `root`, else the one with the
    // highest build (the earlier on a tie); none for no copies.
    static std::optional<InstalledCopy> primary(const std::vector<InstalledCopy>& copies,
                                                const std::filesystem::path& root);

    // The name of the folder that holds the copy, shown beside an other copy.
    std::string folderName() const;

    friend bool operator==(const InstalledCopy&, const InstalledCopy&) = default;
};

}  // namespace porvalis
