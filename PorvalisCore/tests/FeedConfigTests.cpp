/*
 * Checks when an app counts as having an update feed: both its feed address and its public key
 * must be usable text. The table puts dictionaries to isSetUp in memory, and the fixture's tests
 * go through hasFeed, which reads the same keys from a bundle's Info.plist on disk.
 */
#include "PorvalisCore/Updates/FeedConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using platform::PropertyList;
namespace FeedConfig = porvalis::FeedConfig;

PropertyList text(const char* value) {
    return {std::string(value)};
}

// Takes property list values, not strings, so that a case can pass a number where text belongs.
PropertyList::Dictionary info(PropertyList feed, PropertyList key) {
    return {{"SUFeedURL", std::move(feed)}, {"SUPublicEDKey", std::move(key)}};
}

TEST(FeedConfig, BothKeysMustBeUsableText) {
    // The word PLACEHOLDER spoils a value wherever it stands in it, but only in capitals. Empty
    // text is refused, while a single blank counts as a value.
    const struct {
        const char* name;
        PropertyList::Dictionary info;
        bool setUp;
    } cases[] = {
        {"both set", info(text("https://example.test/appcast.xml"), text("c2lnbmluZyBrZXk=")), true},
        {"placeholder key", info(text("https://example.test/appcast.xml"), text("xxPLACEHOLDERxx")), false},
        {"placeholder feed", info(text("PLACEHOLDER"), text("c2lnbmluZyBrZXk=")), false},
        {"lower-case placeholder is a value", info(text("https://example.test/a"), text("placeholder")),
         true},
        {"number instead of text", info(text("https://example.test/a"), {std::int64_t{42}}), false},
        {"empty text", info(text(""), text("c2lnbmluZyBrZXk=")), false},
        {"blank text is not trimmed", info(text(" "), text(" ")), true},
        {"key missing", {{"SUFeedURL", text("https://example.test/a")}}, false},
        {"empty dictionary", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FeedConfig::isSetUp(c.info), c.setUp);
    }
}

class FeedConfigApp : public ::testing::Test {
protected:
    // The bundle as opened with this Info.plist text.
    platform::Bundle app(const std::string& plist) {
        const auto app = dir_.path() / "Sample.app";
        std::filesystem::create_directories(app / "Contents");
        std::ofstream(app / "Contents" / "Info.plist", std::ios::binary) << plist;
        // The bundle must open even when its plist can't be read, or this would dereference
        // nothing.
        return *platform::Bundle::open(app);
    }
    support::TempDir dir_;
};

TEST_F(FeedConfigApp, ReadsTheInstalledAppsInfoPlist) {
    EXPECT_TRUE(FeedConfig::hasFeed(
        app(PropertyList{info(text("https://example.test/appcast.xml"), text("a2V5"))}.toXml())));
}

TEST_F(FeedConfigApp, UnreadableOrMissingPlistHasNoFeed) {
    EXPECT_FALSE(FeedConfig::hasFeed(app("not a property list")));
    // A valid property list whose root is an array, not a dictionary, so the key's name inside it
    // counts for nothing.
    EXPECT_FALSE(FeedConfig::hasFeed(app(PropertyList{PropertyList::Array{text("SUFeedURL")}}.toXml())));
    // The calls above have made the bundle, so only the plist goes and the folder can still be
    // opened.
    std::filesystem::remove(dir_.path() / "Sample.app" / "Contents" / "Info.plist");
    EXPECT_FALSE(FeedConfig::hasFeed(*platform::Bundle::open(dir_.path() / "Sample.app")));
}

}  // namespace
