#pragma once
#include <filesystem>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Bundle/PropertyList.h"

namespace porvalis {

// Whether an installed app can be checked for updates at all: its own Info.plist must name an
// update feed ("SUFeedURL") and the key its updates are signed with ("SUPublicEDKey").
namespace FeedConfig {

// The test on the Info.plist the bundle was opened with: reads nothing, so a caller reads the copy
// once, with its bound; a missing or unreadable Info.plist gives false.
bool hasFeed(const platform::Bundle& app);

// The same test on an Info dictionary in memory. A value is usable when it is non-empty text
// without "PLACEHOLDER" (as written, case-sensitive), the mark of an unconfigured template.
bool isSetUp(const platform::PropertyList::Dictionary& info);

}  // namespace FeedConfig
}  // namespace porvalis
