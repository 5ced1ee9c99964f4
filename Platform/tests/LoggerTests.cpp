/*
 * Logs through Logger objects and reads the results back from the process-wide LogStore, which
 * they all write to. Each test logs under a subsystem name of its own and asks the store for that
 * name alone, so entries from other tests do not disturb the counts. One test covers levels and
 * formatting, the other logging from several threads at once.
 */
#include "Platform/Log/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "Platform/Log/LogStore.h"

namespace {

using platform::Logger;
using platform::LogLevel;
using platform::LogStore;

// The shared store outlives a test; a subsystem of its own keeps a repeated test apart.
std::string freshSubsystem(const std::string& name) {
    // The counter lasts as long as the process, so a test repeated within one run gets a new
    // suffix each time: first ".1", then ".2".
    static std::atomic<int> runs{0};
    return "test.logger." + name + "." + std::to_string(++runs);
}

TEST(Logger, EveryLevelReachesThisRunsEntries) {
    const auto subsystem = freshSubsystem("levels");
    const Logger install(subsystem, "install");
    const Logger update(subsystem, "update");
    install.debug("probe {}", 1);
    install.info("{} installed at {}", "Alpha", "/Applications/Alpha.app");
    update.notice("checked {} apps", 3);
    update.error("{} failed: {}", "Beta", "offline");
    install.fault("impossible state {:.1f}", 0.5);

    const auto entries = LogStore::shared().entries(subsystem);
    const struct {
        LogLevel level;
        const char* category;
        const char* message;
    } expected[] = {
        {LogLevel::debug, "install", "probe 1"},
        {LogLevel::info, "install", "Alpha installed at /Applications/Alpha.app"},
        {LogLevel::notice, "update", "checked 3 apps"},
        {LogLevel::error, "update", "Beta failed: offline"},
        {LogLevel::fault, "install", "impossible state 0.5"},
    };
    // Stops the test on a mismatch, since the loop below indexes both lists by the same position.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].message);
        EXPECT_EQ(entries[i].level, expected[i].level);
        EXPECT_EQ(entries[i].subsystem, subsystem);
        EXPECT_EQ(entries[i].category, expected[i].category);
        EXPECT_EQ(entries[i].message, expected[i].message);
    }
}

// Debug entries stay in memory, so the threads here do not flood stderr.
TEST(Logger, ConcurrentLoggingKeepsEveryEntryAndEachThreadsOrder) {
    constexpr int threads = 8;
    constexpr int perThread = 250;
    const auto subsystem = freshSubsystem("concurrent");
    {
        // Leaving this block destroys the jthreads, which joins them, so every entry has been
        // logged before the store is read.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t, &subsystem] {
                const Logger log(subsystem, "worker" + std::to_string(t));
                for (int i = 0; i < perThread; ++i) log.debug("{}", i);
            });
    }
    const auto entries = LogStore::shared().entries(subsystem);
    // 8 threads times 250 entries makes 2000, so the shared store must have room for at least that
    // many.
    ASSERT_EQ(entries.size(), std::size_t{threads * perThread});
    std::map<std::string, int> next;
    for (const auto& entry : entries) {
        // A category seen for the first time starts at 0. Counting per category checks each
        // worker's own order, however the threads interleave.
        auto& expected = next[entry.category];
        EXPECT_EQ(entry.message, std::to_string(expected)) << entry.category;
        ++expected;
    }
    EXPECT_EQ(next.size(), std::size_t{threads});
}

}  // namespace
