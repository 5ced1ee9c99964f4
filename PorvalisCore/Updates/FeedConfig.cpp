/*
 * Checks that an app's property list holds usable update settings: hasFeed takes the dictionary
 * from the bundle, and isSetUp passes both entries through usable.
 */
#include "PorvalisCore/Updates/FeedConfig.h"

#include <string>

#include "Platform/Bundle/Bundle.h"

namespace porvalis::FeedConfig {
namespace {

bool usable(const platform::PropertyList::Dictionary& info, const std::string& key) {
    const auto entry = info.find(key);
    // An entry that is not a string counts as unset, like a missing key.
    if (entry == info.end() || !entry->second.string()) return false;
    const std::string& text = *entry->second.string();
    return !text.empty() && text.find("PLACEHOLDER") == std::string::npos;
}

}  // namespace

bool hasFeed(const platform::Bundle& app) {
    const auto* info = app.info().dictionary();
    return info && isSetUp(*info);
}

bool isSetUp(const platform::PropertyList::Dictionary& info) {
    return usable(info, "SUFeedURL") && usable(info, "SUPublicEDKey");
}

}  // namespace porvalis::FeedConfig
