#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "BuildSettings.h"

namespace porvalis {

// Carries the files and settings the hub kept under its former bundle identifier over to the
// current one at every start, never overwriting what the current identifier has, and removes
// what it emptied. Folders and defaults come in as values so tests can use scratch ones.
struct RenameMigration {
    std::filesystem::path support;  // Application Support: $XDG_DATA_HOME
    std::filesystem::path caches;   // Caches: $XDG_CACHE_HOME
    // The domain as a JSON object, or none when there is no such domain.
    std::function<std::optional<nlohmann::json>(const std::string& name)> readDomain;
    // Replaces the domain; throws when it could not be written.
    std::function<void(const nlohmann::json& domain, const std::string& name)> writeDomain;
    std::function<void(const std::string& name)> removeDomain;

    static constexpr std::string_view currentPrefix = build::bundleIdentifier;
    static constexpr std::string_view formerPrefix = build::formerBundleIdentifier;

    // The user's folders and the application's defaults. A folder that cannot be named (no home
    // folder) is left empty and skipped by run().
    static RenameMigration live();

    // Never throws: every failure is skipped, so a later start finishes what this one could not.
    void run(const std::string& current) const noexcept;

    // The former identifier for the current prefix alone or followed by "." and a suffix.
    static std::optional<std::string> formerID(std::string_view current);

    // Moves `source` to `destination`, or, when that exists, each item of `source` whose name is
    // free there; removes `source` once it is empty. Never replaces anything. Never throws.
    static void mergeFolder(const std::filesystem::path& source,
                            const std::filesystem::path& destination) noexcept;
};

}  // namespace porvalis
