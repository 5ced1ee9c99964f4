#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bundle/Bundle.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// The About tab's release-notes card: the heading and the notes of the catalog's hub release whose
// version is exactly the running one. Notes come from the catalog and are shown as plain text.
struct HubNotesCard {
    std::string heading;
    std::vector<std::string> notes;  // empty: the heading alone

    // None without a hub entry or without a release of exactly `version`.
    static std::optional<HubNotesCard> make(const std::optional<PorvalisCatalog::Hub>& hub,
                                            const std::string& version);
    // The bundle's "CFBundleShortVersionString"; empty when it is missing or not text.
    static std::string runningVersion(const platform::Bundle& bundle);

    friend bool operator==(const HubNotesCard&, const HubNotesCard&) = default;
};

}  // namespace porvalis
