/*
 * Runs SettingsSelection against a Defaults store in a temporary folder, first for the tab it
 * opens on, then for what setTab() writes. The selection gets a copy of the store, and the checks
 * read through the test's own object, so they see what reached the files.
 */
#include "Porvalis/SettingsWindow/SettingsSelection.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/Defaults/Defaults.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

constexpr const char* domain = "com.quellmark.kestrin.porvalis";
// Spelled out instead of taken from the code under test, so that renaming the stored key, which
// would lose users' saved tab, fails here.
constexpr const char* key = "settings.tab";

TEST(SettingsSelection, OpensOnTheStoredTabWithoutWritingItBack) {
    // The stored value is JSON and not a string, so that a case can store the number 1; nullopt
    // leaves the key unset.
    const struct {
        const char* name;
        std::optional<nlohmann::json> stored;
        const char* expect;
    } cases[] = {
        {"about", "about", "about"},          {"general", "general", "general"},
        {"another text", "About", "general"}, {"not a text", 1, "general"},
        {"nothing", std::nullopt, "general"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::TempDir folder;
        platform::Defaults defaults(folder.path());
        if (c.stored) defaults.set(domain, key, *c.stored);

        const SettingsSelection selection(defaults, domain);
        EXPECT_EQ(selection.tab(), c.expect);
        // The stored value must be unchanged: general is not written over "About" or 1, and no key
        // appears where there was none.
        EXPECT_EQ(defaults.value(domain, key), c.stored);
    }
}

TEST(SettingsSelection, ChoosingATabWritesItAtOnce) {
    const support::TempDir folder;
    platform::Defaults defaults(folder.path());
    SettingsSelection selection(defaults, domain);
    QSignalSpy changed(&selection, &SettingsSelection::tabChanged);

    selection.setTab("about");
    EXPECT_EQ(selection.tab(), "about");
    EXPECT_EQ(defaults.string(domain, key), "about");
    EXPECT_EQ(changed.count(), 1);

    // A text that names no tab changes and writes nothing.
    selection.setTab("privacy");
    EXPECT_EQ(selection.tab(), "about");
    EXPECT_EQ(defaults.string(domain, key), "about");

    // The next launch opens where the user left.
    EXPECT_EQ(SettingsSelection(defaults, domain).tab(), "about");
    selection.setTab("general");
    EXPECT_EQ(defaults.string(domain, key), "general");
    // One signal for about and one for general; the refused "privacy" added none.
    EXPECT_EQ(changed.count(), 2);
}

}  // namespace
}  // namespace porvalis
