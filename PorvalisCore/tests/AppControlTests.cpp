/*
 * Checks that finding and quitting an app goes by both its bundle identifier and the place it runs
 * from. The first three tests write sample bundles into a temporary folder, and two of them launch
 * one as a real process to see whether a quit request ends it within the timeout. The last
 * replaces the process reader's questions with fixed answers, so it can count how often the
 * processes are listed.
 */
#include "PorvalisCore/Removal/AppControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::AppControl;
using Clock = std::chrono::steady_clock;

// The process ID keeps test runs that overlap from finding each other's instances.
std::string uniqueID(const std::string& name) {
    return "com.example.appcontrol." + name + "." + std::to_string(::getpid());
}

TEST(AppControl, NoInstanceMeansNotRunningAndQuitAtOnce) {
    support::TempDir dir;
    const auto id = uniqueID("idle");
    // The bundle exists on disk but is not launched, so a file being there must not count as
    // running.
    support::writeSampleApp(dir.path() / "Idle.app", id);
    EXPECT_FALSE(AppControl::isRunning(id, dir.path() / "Idle.app"));
    const auto start = Clock::now();
    EXPECT_TRUE(AppControl::quit(id, dir.path() / "Idle.app", std::chrono::seconds(60)));
    // Half the timeout: a quit that waited although nothing was running would take 60 seconds and
    // fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
}

TEST(AppControl, TouchesOnlyTheInstanceOfThatLocation) {
    support::TempDir dir;
    const auto id = uniqueID("two");
    // Both copies share one identifier, so only the path can tell them apart.
    const auto applications = dir.path() / "Applications" / "Two.app";
    const auto downloads = dir.path() / "Downloads" / "Two.app";
    support::writeSampleApp(applications, id);
    support::writeSampleApp(downloads, id);
    fs::create_directory_symlink(dir.path() / "Applications", dir.path() / "Link");
    support::LaunchedApp launched(applications);

    EXPECT_TRUE(AppControl::isRunning(id, applications));
    EXPECT_TRUE(AppControl::running(id, dir.path() / "Link" / "Two.app"));
    EXPECT_FALSE(AppControl::isRunning(id, downloads));
    // True because nothing runs from Downloads, and the copy in Applications must survive the
    // request.
    EXPECT_TRUE(AppControl::quit(id, downloads, std::chrono::seconds(1)));
    EXPECT_FALSE(launched.instance().isTerminated());

    // Reached through a link, the instance that runs from the link's target quits.
    EXPECT_TRUE(AppControl::quit(id, dir.path() / "Link" / "Two.app", std::chrono::seconds(10)));
    EXPECT_TRUE(launched.instance().isTerminated());
    EXPECT_FALSE(AppControl::isRunning(id, applications));
}

TEST(AppControl, AnInstanceThatIgnoresTheRequestOutlastsTheTimeout) {
    support::TempDir dir;
    const auto id = uniqueID("stubborn");
    const auto app = dir.path() / "Stubborn.app";
    support::writeSampleApp(app, id, "1.0", "1", support::ignoresTerminate);
    support::LaunchedApp launched(app);

    // A zero timeout asks and answers whether it has ended already.
    EXPECT_FALSE(AppControl::quit(id, app, std::chrono::seconds(0)));

    const auto start = Clock::now();
    EXPECT_FALSE(AppControl::quit(id, app, std::chrono::duration<double>(0.3)));
    // Giving up early would fail here; how much longer than the timeout it may take is not
    // checked.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    // Running out of time leaves the instance alone: the request is not followed by a forced end.
    EXPECT_TRUE(AppControl::isRunning(id, app));
}

TEST(AppControl, RunningNowListsTheProcessesOnceForEveryCopyAsked) {
    // This test's own process stands in for an instance of Tally, from /apps/Tally.app.
    auto listings = std::make_shared<std::atomic<int>>(0);
    // The process ID is real, but the paths, the name and the bundle's identity are fixed answers,
    // so /apps/Tally.app need not exist.
    const platform::ProcessReader reader(
        {[listings] {
             // The counter is shared because the reader keeps this function while the test reads
             // the count at the end.
             ++*listings;
             return std::vector<pid_t>{::getpid()};
         },
         [](pid_t) { return std::optional<fs::path>("/apps/Tally.app/Contents/MacOS/tally"); },
         [](pid_t) { return std::optional<fs::path>(); }, [](pid_t) { return std::vector<std::string>{}; },
         [](pid_t) { return std::string("tally"); }, [](const fs::path& path) { return path; },
         [](const fs::path&) {
             // The same identity is given for whatever path is asked about, so the second case
             // below can only fail on its location and the third only on its identifier.
             return std::optional<platform::ProcessReader::App>(
                 {"com.example.tally", "/apps/Tally.app/Contents/MacOS/tally"});
         },
         [](const fs::path&) { return std::optional<fs::path>(); }},
        platform::PlaceReader(platform::PlaceReader::disk(), std::chrono::seconds(20)));

    const auto running = AppControl::runningNow(reader);
    const struct {
        const char* name;
        std::string id;
        fs::path bundle;
        bool expect;
    } cases[] = {
        {"the copy it runs from", "com.example.tally", "/apps/Tally.app", true},
        {"another copy of the app", "com.example.tally", "/downloads/Tally.app", false},
        {"another app at that place", "com.example.lumen", "/apps/Tally.app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(running(c.id, c.bundle), c.expect);
    }
    // Three questions were answered from one listing.
    EXPECT_EQ(*listings, 1);
}

}  // namespace
