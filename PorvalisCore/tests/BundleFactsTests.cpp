/*
 * Checks which facts are read from an app bundle's Info.plist and how two build numbers compare.
 * Each case writes a small bundle into a temporary folder and reads it back. A text identifier
 * decides whether there is a result at all, while the version and build may be missing.
 */
#include "PorvalisCore/Unpack/BundleFacts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/support/TempDir.h"

using porvalis::BundleFacts;

TEST(BundleFacts, ReadsTextValuesAndRequiresATextIdentifier) {
    const auto plist = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    };
    // A version or build that is missing or not text becomes an empty string, but an identifier
    // that is missing or not text gives no result. An empty identifier is still text, so it is
    // kept.
    const struct {
        const char* name;
        std::optional<std::string> info;  // none: no Info.plist at all
        std::optional<BundleFacts> expect;
    } cases[] = {
        {"all three",
         plist("<key>CFBundleIdentifier</key><string>com.x.a</string><key>CFBundleShortVersionString</key>"
               "<string>1.2</string><key>CFBundleVersion</key><string>12</string>"),
         BundleFacts{"com.x.a", "1.2", "12"}},
        {"no build", plist("<key>CFBundleIdentifier</key><string>com.x.a</string>"),
         BundleFacts{"com.x.a", "", ""}},
        {"build not text",
         plist("<key>CFBundleIdentifier</key><string>com.x.a</string><key>CFBundleVersion</key><integer>12</"
               "integer>"),
         BundleFacts{"com.x.a", "", ""}},
        {"empty identifier", plist("<key>CFBundleIdentifier</key><string></string>"),
         BundleFacts{"", "", ""}},
        {"identifier a number", plist("<key>CFBundleIdentifier</key><integer>7</integer>"), std::nullopt},
        {"no identifier", plist("<key>CFBundleVersion</key><string>1</string>"), std::nullopt},
        {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", std::nullopt},
        {"garbage", "not a plist", std::nullopt},
        {"no Info.plist", std::nullopt, std::nullopt},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = dir.path() / (std::string(c.name) + ".app");
        std::filesystem::create_directories(app / "Contents");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the bundle is read.
        if (c.info) std::ofstream(app / "Contents" / "Info.plist") << *c.info;
        EXPECT_EQ(BundleFacts::read(app), c.expect);
    }
    // A bundle that does not exist gives the same answer as one without an Info.plist.
    EXPECT_EQ(BundleFacts::read(dir.path() / "missing.app"), std::nullopt);
}

// As text "9" would sort after "10", and "012" would differ from "12"; the parts are compared as
// numbers, and an extra part such as the .1 in 12.1 makes a build newer.
TEST(BundleFacts, CompareBuildsIsNumberAware) {
    EXPECT_EQ(porvalis::compareBuilds("9", "10"), std::strong_ordering::less);
    EXPECT_EQ(porvalis::compareBuilds("12.1", "12"), std::strong_ordering::greater);
    EXPECT_EQ(porvalis::compareBuilds("012", "12"), std::strong_ordering::equal);
}
