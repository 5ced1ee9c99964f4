#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace porvalis {

// The identifier, version and build that an app bundle's Info.plist declares, read without
// loading the bundle's code.
struct BundleFacts {
    std::string id;
    std::string version;  // empty when missing or not text
    std::string build;    // empty when missing or not text

    // None when the Info.plist is missing, is no dictionary, or has no text CFBundleIdentifier.
    static std::optional<BundleFacts> read(const std::filesystem::path& app);

    friend bool operator==(const BundleFacts&, const BundleFacts&) = default;
};

}  // namespace porvalis
