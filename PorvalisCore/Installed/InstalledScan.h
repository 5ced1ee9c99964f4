#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PorvalisCore/Installed/InstalledCopy.h"

namespace porvalis {

// Finds the installed copies of apps of the box: the top level of the install roots, then what
// the system's application look-up knows. The two system questions come in as closures.
struct InstalledScan {
    // Searched at their top level, in this order.
    std::vector<std::filesystem::path> roots;
    // The bundles the system knows under an identifier, anywhere.
    std::function<std::vector<std::filesystem::path>(const std::string& id)> lookup;
    // Whether an instance of the app runs from this bundle, given as it was found.
    std::function<bool(const std::string& id, const std::filesystem::path& bundle)> running;

    // Each identifier's copies in the order they were first found, once per resolved location,
    // skipping copies on other or read-only volumes and bundles that name another identifier.
    // Identifiers without a copy have no entry. Never throws for what it finds on disk.
    std::map<std::string, std::vector<InstalledCopy>> scan(const std::vector<std::string>& ids) const;

    // The workspace's look-up (only bundles under `lookupWithin` when it is given) and
    // AppControl's running test.
    static InstalledScan live(std::vector<std::filesystem::path> roots,
                              std::optional<std::filesystem::path> lookupWithin = std::nullopt);
};

}  // namespace porvalis
