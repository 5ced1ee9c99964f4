#pragma once
#include <string_view>
#include <vector>

#include "Platform/Sparkle/SUAppcastItem.h"

namespace platform {

// An update feed: RSS 2.0 with the sparkle name space, one item per offered update.
struct SUAppcast {
    std::vector<SUAppcastItem> items;  // in the feed's order

    // Items without a version (neither as an element nor on the enclosure) are skipped, as the
    // framework does. Throws SUError (appcastParse) for text that is not such a feed.
    static SUAppcast parse(std::string_view xml);
};

}  // namespace platform
