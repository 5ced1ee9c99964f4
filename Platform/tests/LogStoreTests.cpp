/*
 * Checks that a LogStore gives entries back oldest first with their fields and a time taken while
 * recording, filters them by subsystem, and discards the oldest once its capacity is reached.
 */
#include "Platform/Log/LogStore.h"

#include <gtest/gtest.h>

namespace {

using platform::LogLevel;
using platform::LogStore;

TEST(LogStore, ReadsEntriesBackInOrderWithTheirFields) {
    LogStore store(10);
    const auto before = std::chrono::system_clock::now();
    store.record(LogLevel::info, "com.example.hub", "install", "Alpha installed");
    store.record(LogLevel::error, "com.example.other", "update", "Beta failed");
    store.record(LogLevel::fault, "com.example.hub", "store", "catalog unreadable");
    const auto after = std::chrono::system_clock::now();

    const auto all = store.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].level, LogLevel::error);
    EXPECT_EQ(all[1].subsystem, "com.example.other");
    EXPECT_EQ(all[1].category, "update");
    EXPECT_EQ(all[1].message, "Beta failed");
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(all[i].time, before);
        EXPECT_LE(all[i].time, after);
        if (i > 0) {
            // Equal times are allowed because two records can fall within one clock tick.
            EXPECT_GE(all[i].time, all[i - 1].time);
        }
    }

    const auto hub = store.entries("com.example.hub");
    ASSERT_EQ(hub.size(), 2u);
    EXPECT_EQ(hub[0].message, "Alpha installed");
    EXPECT_EQ(hub[1].message, "catalog unreadable");
    // The filter matches the whole subsystem name, so a mere prefix of the recorded names finds
    // nothing.
    EXPECT_TRUE(store.entries("com.example").empty());
}

TEST(LogStore, KeepsOnlyTheNewestEntriesWhenFull) {
    LogStore store(3);
    // Five records into three places push out "1" and "2", leaving "3", "4" and "5".
    for (int i = 1; i <= 5; ++i) store.record(LogLevel::info, "s", "c", std::to_string(i));
    const auto kept = store.entries();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].message, "3");
    EXPECT_EQ(kept[2].message, "5");

    // With a capacity of zero, recording is still allowed but keeps nothing.
    LogStore none(0);
    none.record(LogLevel::info, "s", "c", "dropped");
    EXPECT_TRUE(none.entries().empty());
}

}  // namespace
