/*
 * Feeds small property-list dictionaries to OwnerConfig and checks which values it hands on. An
 * unusable value reads as absent, and the getters for the email, the addresses and the update
 * settings give the same answer as for a missing key. Callers therefore need to handle one kind of
 * absence, not several.
 */
#include "KestrinKit/Config/OwnerConfig.h"

#include <gtest/gtest.h>

namespace {

using kestrin::OwnerConfig;
using platform::PropertyList;

OwnerConfig configWith(PropertyList::Dictionary info) {
    return OwnerConfig(info);
}

TEST(OwnerConfig, EmptyAndPlaceholderValuesCountAsAbsent) {
    const struct {
        const char* name;
        PropertyList value;
        std::optional<std::string> expect;
    } cases[] = {
        {"plain", {std::string("support@quellmark.example")}, "support@quellmark.example"},
        {"empty", {std::string()}, std::nullopt},
        {"placeholder", {std::string("PLACEHOLDER")}, std::nullopt},
        {"placeholder inside", {std::string("x-PLACEHOLDER-y")}, std::nullopt},
        {"lower-case placeholder is a value", {std::string("placeholder")}, "placeholder"},
        {"a space is kept untrimmed", {std::string(" ")}, " "},
        {"a number is dropped", {std::int64_t{12}}, std::nullopt},
        {"a boolean is dropped", {true}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = configWith({{"KSSupportEmail", c.value}});
        // PLACEHOLDER anywhere in the text hides the value, but only in capitals. Nothing is
        // trimmed, so a single space is still a value, and other types are not converted: the
        // number 12 does not become text.
        EXPECT_EQ(config.string("KSSupportEmail"), c.expect);
        EXPECT_EQ(config.supportEmail(), c.expect);
    }
    EXPECT_EQ(configWith({}).string("KSSupportEmail"), std::nullopt);
}

TEST(OwnerConfig, UrlsAreParsedButNotChecked) {
    const auto config = configWith({{"KSSiteURL", {std::string("https://quellmark.example/app")}},
                                    {"KSBoxAppsURL", {std::string("http://elsewhere.example/apps.json")}},
                                    {"KSPorvalisURL", {std::string("not a url")}}});
    ASSERT_TRUE(config.siteURL());
    EXPECT_EQ(config.siteURL()->host(), "quellmark.example");
    ASSERT_TRUE(config.boxAppsURL());
    // Neither the scheme nor the host is restricted here, so a caller that needs https or a
    // certain host has to check that itself.
    EXPECT_EQ(config.boxAppsURL()->scheme(), "http");
    // Text that does not parse as a URL reads as absent.
    EXPECT_EQ(config.porvalisURL(), std::nullopt);
}

TEST(OwnerConfig, UpdatesNeedBothTheFeedAndTheKey) {
    const auto feed = PropertyList{std::string("https://quellmark.example/appcast.xml")};
    const auto key = PropertyList{std::string("bWFkZS11cCBrZXk=")};
    const auto placeholder = PropertyList{std::string("PLACEHOLDER")};
    const struct {
        const char* name;
        PropertyList::Dictionary info;
        bool expect;
    } cases[] = {
        {"both", {{"SUFeedURL", feed}, {"SUPublicEDKey", key}}, true},
        {"feed only", {{"SUFeedURL", feed}}, false},
        {"key only", {{"SUPublicEDKey", key}}, false},
        {"placeholder feed", {{"SUFeedURL", placeholder}, {"SUPublicEDKey", key}}, false},
        {"placeholder key", {{"SUFeedURL", feed}, {"SUPublicEDKey", placeholder}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A placeholder in either entry counts as no entry, so one real value beside it is not
        // enough.
        EXPECT_EQ(configWith(c.info).updatesConfigured(), c.expect);
    }
}

}  // namespace
