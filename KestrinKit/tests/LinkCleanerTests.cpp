/*
 * Checks the removal of tracking parameters from the query of a link, and the count of them.
 * Parameters are judged by name alone, and what is kept stays byte for byte the same, including
 * order, repeats, empty parts and percent escapes.
 */
#include "KestrinKit/Documents/LinkCleaner.h"

#include <gtest/gtest.h>

namespace {

namespace LinkCleaner = kestrin::LinkCleaner;

// The "?" goes when the last parameter is dropped, but a link with nothing to drop keeps even a
// bare "?". Text after "#" is not a query, so a tracker name there stays and is not counted.
TEST(LinkCleaner, DropsTrackersAndKeepsEveryOtherByte) {
    const struct {
        const char* link;
        const char* expect;
        std::size_t count;
    } cases[] = {
        {"https://x.example/a/b#top", "https://x.example/a/b#top", 0},
        {"https://x.example/a?q=caf%C3%A9&Id=7&&x", "https://x.example/a?q=caf%C3%A9&Id=7&&x", 0},
        {"https://x.example/a?utm_source=x&id=7#top", "https://x.example/a?id=7#top", 1},
        {"https://x.example/a?gclid=1", "https://x.example/a", 1},
        {"https://x.example/a?gclid=1#f", "https://x.example/a#f", 1},
        {"https://x.example/?UTM_Source=1&FBCLID=2&Gclid=3&k", "https://x.example/?k", 3},
        {"https://x.example/?utm_anything=1&utm_=2&utm=3&xutm_source=4&utm%5Fsource=5",
         "https://x.example/?utm=3&xutm_source=4&utm%5Fsource=5", 2},
        {"https://x.example/?fbclid&b=2", "https://x.example/?b=2", 1},
        {"https://x.example/?a=1&a=1&mc_eid=z&b", "https://x.example/?a=1&a=1&b", 1},
        {"https://x.example/#frag?utm_source=1", "https://x.example/#frag?utm_source=1", 0},
        {"https://x.example/?", "https://x.example/?", 0},
        {"https://x.example/?utm_a=1&utm_b=2&q=3", "https://x.example/?q=3", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(LinkCleaner::clean(c.link), c.expect);
        EXPECT_EQ(LinkCleaner::trackerCount(c.link), c.count);
    }
}

TEST(LinkCleaner, TrackerNames) {
    // Changing the list of trackers means changing this number too.
    EXPECT_EQ(LinkCleaner::trackers().size(), 26u);
    for (const char* name : {"srsltid", "Mkt_Tok", "_hsenc", "utm_", "li_fat_id"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LinkCleaner::isTracker(name));
    }
    // Names are compared whole and without decoding, so "gclid2" and the escaped "utm%5Fsource" do
    // not match. The utm family is a prefix that includes its underscore, so "utm" alone is not a
    // tracker while "utm_" is.
    for (const char* name : {"utm", "id", "", "utm%5Fsource", "gclid2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LinkCleaner::isTracker(name));
    }
}

}  // namespace
