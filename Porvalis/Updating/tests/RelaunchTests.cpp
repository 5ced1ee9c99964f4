#include "Porvalis/Updating/Relaunch.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Log/LogStore.h"
#include "Platform/tests/RefusedThreads.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

const std::string ownId = "com.quellmark.kestrin.relaunched";

// How a relaunch ended: its steps, counted, and what it logged, a line each.
struct RelaunchEnd {
    int quits = 0;
    int releases = 0;
    int reclaims = 0;
    int stays = 0;
    std::string said;
};

// Where a relaunch reads, and what happens around it.
struct Around {
    platform::PlaceReader reader = platform::PlaceReader::live();
    // Runs with the release step, after the first read answered.
    std::function<void()> release = [] {};
    // The system refuses the threads the call asks for.
    bool refuseThreads = false;
};

// Relaunches `app` as the update framework does, on this thread, and runs what comes back to it until
// the relaunch has said how it ended (it logs each end under `subsystem`).
RelaunchEnd relaunched(const fs::path& own, const fs::path& app, const std::string& subsystem,
                       const Around& around = {}) {
    const auto scheduler = std::make_shared<kestrin::ui::ManualScheduler>();
    RelaunchEnd ended;
    const auto relaunch = Relaunch::make(own, scheduler, platform::Logger(subsystem, "update"),
                                         {[&] { ++ended.quits; },
                                          [&] {
                                              ++ended.releases;
                                              around.release();
                                          },
                                          [&] {
                                              ++ended.reclaims;
                                              return true;
                                          },
                                          [&] { ++ended.stays; }},
                                         around.reader);
    {
        std::optional<support::RefusedThreads> refused;
        if (around.refuseThreads) refused.emplace();
        relaunch(app);
    }
    EXPECT_TRUE(support::eventually([&] {
        scheduler->runPosted();
        return !platform::LogStore::shared().entries(subsystem).empty() && scheduler->runPosted() == 0;
    }));
    scheduler->runPosted();
    for (const auto& entry : platform::LogStore::shared().entries(subsystem))
        ended.said += entry.message + "\n";
    return ended;
}

TEST(Relaunch, StartsOnlyItsOwnBundleAndQuitsOnlyOnceStarted) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    const auto other = dir.path() / "Other.app";
    support::writeSampleApp(own, ownId);
    support::writeSampleApp(other, ownId);
    const struct {
        const char* name;
        fs::path app;
        std::function<void()> before;
        int quits;
        int releases;  // the bus name given up, then taken back unless it quit
        const char* said;
        std::size_t running;
    } cases[] = {
        {"another bundle", other, [] {}, 0, 0, "it is not this app", 0},
        {"own bundle without its executable", own,
         [&] { fs::rename(own / "Contents/MacOS/Sample", dir.path() / "x"); }, 0, 1, "its start failed", 0},
        {"own bundle", own, [&] { fs::rename(dir.path() / "x", own / "Contents/MacOS/Sample"); }, 1, 1,
         "relaunched", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const auto ended =
            relaunched(own, c.app, std::string("com.quellmark.kestrin.porvalis.tests.relaunch.") + c.name);
        EXPECT_EQ(ended.quits, c.quits);
        EXPECT_EQ(ended.releases, c.releases);
        EXPECT_EQ(ended.reclaims, c.releases - c.quits);
        EXPECT_EQ(ended.stays, 1 - c.quits) << "the window asks for a restart by hand";
        EXPECT_THAT(ended.said, testing::HasSubstr(c.said));
        EXPECT_EQ(test::instancesFrom(ownId, own) + test::instancesFrom(ownId, other), c.running);
    }
    test::killInstances(ownId, own);
}

// A relaunch whose read gives nothing never ends in silence: whether its copy is marked as not
// answering (a read of it hangs) before it starts or once the bus name is given up, or the system
// refuses the read a thread, it says why, takes the bus name back when it gave it up, and asks for a
// restart by hand. Nothing is started, and nothing waits: the reads' answers come back on this thread.
TEST(Relaunch, AReadThatGivesNothingEndsInAStayThatIsSaid) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    support::writeSampleApp(own, ownId);
    support::HangingWork hanging;
    // A read of the copy that hangs past its bound marks it.
    const auto hangIn = [&](const platform::PlaceReader& reader) {
        EXPECT_EQ(reader.read<int>("hanging", own, hanging.work()), std::nullopt);
        EXPECT_FALSE(reader.answers(own)) << "the copy is marked";
    };
    const platform::PlaceReader markedBefore(platform::PlaceReader::disk(), 100ms);
    const platform::PlaceReader markedAfterRelease(platform::PlaceReader::disk(), 100ms);
    const struct {
        const char* name;
        Around around;
        int releases;
    } cases[] = {
        {"its copy marked", {markedBefore, [] {}, false}, 0},
        {"its copy marked once the bus name is given up",
         {markedAfterRelease, [&] { hangIn(markedAfterRelease); }, false},
         1},
        {"no thread for its read",
         {platform::PlaceReader(platform::PlaceReader::disk(), 10s), [] {}, true},
         0},
    };
    hangIn(markedBefore);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ended = relaunched(
            own, own, std::string("com.quellmark.kestrin.porvalis.tests.relaunch.") + c.name, c.around);
        EXPECT_EQ(ended.quits, 0);
        EXPECT_EQ(ended.releases, c.releases);
        EXPECT_EQ(ended.reclaims, c.releases) << "the bus name is taken back";
        EXPECT_EQ(ended.stays, 1) << "the window asks for a restart by hand";
        EXPECT_THAT(ended.said, testing::HasSubstr("not relaunching " + own.string()));
        EXPECT_EQ(test::instancesFrom(ownId, own), 0u);
    }
    hanging.release();
}

TEST(Relaunch, TheNewCopyWritesWhereThisOneDoes) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    support::writeSampleApp(own, ownId, "1.0", "1", "#!/bin/sh\necho to-output\necho to-errors >&2\n");
    const auto streams = dir.path() / "streams";
    int quits = 0;
    {
        // This process's output and error go to a file while the new copy starts.
        const int file = ::open(streams.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        std::fflush(nullptr);
        const int output = ::dup(STDOUT_FILENO), errors = ::dup(STDERR_FILENO);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        quits = relaunched(own, own, "com.quellmark.kestrin.porvalis.tests.relaunch.streams").quits;
        std::fflush(nullptr);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::close(output);
        ::close(errors);
    }
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(support::eventually([&] {
        const auto text = support::read(streams);
        return text.find("to-output\n") != std::string::npos && text.find("to-errors\n") != std::string::npos;
    })) << support::read(streams);
}

}  // namespace
}  // namespace porvalis
