#pragma once
#include <map>
#include <optional>
#include <string>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Url/Url.h"

namespace kestrin {

// The application's Info.plist configuration, read-only. A value that is empty or still holds the
// project template's "PLACEHOLDER" counts as absent, for every key.
struct OwnerConfig {
    // The text values of the Info.plist; values of any other kind are dropped.
    std::map<std::string, std::string> info;

    // The main bundle's Info.plist; an app without one gets an empty configuration.
    OwnerConfig();
    explicit OwnerConfig(const platform::PropertyList::Dictionary& info);

    std::optional<std::string> string(const std::string& key) const;
    std::optional<std::string> supportEmail() const;
    // URLs are parsed only; their scheme and host are their users' to check.
    std::optional<platform::Url> siteURL() const;
    std::optional<platform::Url> boxAppsURL() const;
    std::optional<platform::Url> porvalisURL() const;
    // Both the self-updater's feed and its public key are configured.
    bool updatesConfigured() const;

    friend bool operator==(const OwnerConfig&, const OwnerConfig&) = default;
};

}  // namespace kestrin
