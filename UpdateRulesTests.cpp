/*
 * Runs the rule that picks an update from a feed over a table of cases, each a feed, a running
 * version and the pick expected. The test passes in its own comparator, so the version order the
 * rule works with is the plain numeric one defined here.
 */
#include "KestrinKit/Updates/UpdateRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kestrin::AppcastEntry;
using kestrin::UpdatePick;

// Compared as text, "9" would come after "11"; as integers it comes before. std::stoll throws when
// the text doesn't start with a number, so the versions in the table must be numeric.
std::strong_ordering byNumber(std::string_view a, std::string_view b) {
    return std::stoll(std::string(a)) <=> std::stoll(std::string(b));
}

AppcastEntry entry(const char* version, const char* display = "") {
    return {version, display, std::nullopt, std::nullopt};
}

TEST(UpdateRules, OffersTheNewestEntryNewerThanTheRunningVersion) {
    const struct {
        const char* name;
        std::vector<AppcastEntry> entries;
        const char* running;
        UpdatePick expect;
    } cases[] = {
        {"empty feed", {}, "11", UpdatePick::nothingNewer()},
        {"all the same as running", {entry("11"), entry("11")}, "11", UpdatePick::nothingNewer()},
        {"only older", {entry("9"), entry("10")}, "11", UpdatePick::nothingNewer()},
        {"newest wherever it stands", {entry("12"), entry("14"), entry("13")}, "11",
         UpdatePick::offer(entry("14"))},
        {"first of equal versions", {entry("12"), entry("14", "first"), entry("14", "second")}, "11",
         UpdatePick::offer(entry("14", "first"))},
        {"older entries around a newer one", {entry("3"), entry("12"), entry("5")}, "11",
         UpdatePick::offer(entry("12"))},
        {"day and download play no part",
         {{"12", "1.2", kestrin::ReleaseDay(19782), "https://example.test/a.zip"}, entry("13")}, "11",
         UpdatePick::offer(entry("13"))},
    };
    // EXPECT_EQ lets the later rows run after a mismatch, and the trace names the row that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kestrin::UpdateRules::pick(c.entries, c.running, byNumber), c.expect);
    }
}

}  // namespace
