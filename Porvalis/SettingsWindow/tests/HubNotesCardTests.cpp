/*
 * Checks in a table when HubNotesCard::make gives a card and what is on it. Whole cards are
 * compared, so the heading, the notes and their order all count.
 */
#include "Porvalis/SettingsWindow/HubNotesCard.h"

#include <gtest/gtest.h>

namespace porvalis {
namespace {

// The hub's own version stays 2.1 whatever the releases are, so the 2.0 case shows that the
// release list decides and not the hub's current version.
PorvalisCatalog::Hub hubWith(std::vector<PorvalisCatalog::Release> releases) {
    PorvalisCatalog::Hub hub;
    hub.version = "2.1";
    hub.build = 21;
    hub.releases = std::move(releases);
    return hub;
}

TEST(HubNotesCard, OnlyTheRunningVersionsRelease) {
    // The 2.0 release has no notes and must still give a card, unlike 2.2, which has no release
    // and gives none.
    const auto hub = hubWith({{"2.1", 21, "2026-03-04", {"Faster start.", "Settings remember their tab."}},
                              {"2.0", 20, "2026-01-10", {}},
                              {"1.9", 19, "2025-12-01", {"Older."}}});
    const std::string heading = "What's New in Porvalis";
    const struct {
        const char* name;
        std::optional<PorvalisCatalog::Hub> hub;
        std::string version;
        std::optional<HubNotesCard> expect;
    } cases[] = {
        {"the running release, notes in order", hub, "2.1",
         HubNotesCard{heading, {"Faster start.", "Settings remember their tab."}}},
        {"a release without notes: the heading alone", hub, "2.0", HubNotesCard{heading, {}}},
        {"no release of that version", hub, "2.2", std::nullopt},
        {"the version must match exactly", hub, "2.1.0", std::nullopt},
        {"no version from the bundle", hub, "", std::nullopt},
        {"no catalog loaded", std::nullopt, "2.1", std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace puts the case's name into a failure, and EXPECT_EQ lets the remaining cases
        // run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HubNotesCard::make(c.hub, c.version), c.expect);
    }
}

}  // namespace
}  // namespace porvalis
