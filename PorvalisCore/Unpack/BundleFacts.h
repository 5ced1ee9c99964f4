#pragma once
#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Bundle/Bundle.h"

namespace porvalis {

// The identifier, version and build that an app bundle's Info.plist declares, read without
// loading the bundle's code.
struct BundleFacts {
    std::string id;
    std::string version;  // empty when missing or not text
    std::string build;    // empty when missing or not text

    // None when the Info.plist is missing, is no dictionary, or has no text CFBundleIdentifier.
    static std::optional<BundleFacts> read(const std::filesystem::path& app);
    // The same, of a bundle already opened.
    static std::optional<BundleFacts> of(const platform::Bundle& bundle);

    friend bool operator==(const BundleFacts&, const BundleFacts&) = default;
};

// Two build texts in number-aware order (digit runs by value, no locale): less is ascending.
std::strong_ordering compareBuilds(std::string_view a, std::string_view b);

}  // namespace porvalis
