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
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangingWork.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

const std::string ownId = "com.quellmark.kestrin.relaunched";

// How often a relaunch quit, gave up the bus name, and took it back.
struct Ends {
    int quits = 0, released = 0, reclaimed = 0;
    friend bool operator==(const Ends&, const Ends&) = default;
};

// Relaunches `app` as the update framework does, on this thread, and runs what comes back to it until
// the relaunch has said how it ended (it logs each end under `subsystem`). `releasing` runs as the bus
// name is given up.
Ends relaunched(
    const fs::path& own, const fs::path& app, const std::string& subsystem,
    const std::function<void()>& releasing = [] {}) {
    const auto scheduler = std::make_shared<kestrin::ui::ManualScheduler>();
    Ends ends;
    Relaunch::make(
        own, scheduler, [&] { ++ends.quits; }, platform::Logger(subsystem, "update"),
        [&] {
            ++ends.released;
            releasing();
        },
        [&] { ++ends.reclaimed; })(app);
    EXPECT_TRUE(support::eventually([&] {
        scheduler->runPosted();
        return !platform::LogStore::shared().entries(subsystem).empty() && scheduler->runPosted() == 0;
    }));
    scheduler->runPosted();
    return ends;
}

// The only line the relaunch logged under `subsystem`.
std::string said(const std::string& subsystem) {
    const auto entries = platform::LogStore::shared().entries(subsystem);
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? "" : entries.back().message;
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
        Ends ends;
        std::size_t running;
    } cases[] = {
        {"another bundle", other, [] {}, {}, 0},
        {"own bundle without its executable",
         own,
         [&] { fs::rename(own / "Contents/MacOS/Sample", dir.path() / "x"); },
         {.released = 1, .reclaimed = 1},
         0},
        {"own bundle",
         own,
         [&] { fs::rename(dir.path() / "x", own / "Contents/MacOS/Sample"); },
         {.quits = 1, .released = 1},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(
            relaunched(own, c.app, std::string("com.quellmark.kestrin.porvalis.tests.relaunch.") + c.name),
            c.ends);
        EXPECT_EQ(test::instancesFrom(ownId, own) + test::instancesFrom(ownId, other), c.running);
    }
    test::killInstances(ownId, own);
}

TEST(Relaunch, TheNewCopyWritesWhereThisOneDoes) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    support::writeSampleApp(own, ownId, "1.0", "1", "#!/bin/sh\necho to-output\necho to-errors >&2\n");
    const auto streams = dir.path() / "streams";
    Ends ends;
    {
        // This process's output and error go to a file while the new copy starts.
        const int file = ::open(streams.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        std::fflush(nullptr);
        const int output = ::dup(STDOUT_FILENO), errors = ::dup(STDERR_FILENO);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        ends = relaunched(own, own, "com.quellmark.kestrin.porvalis.tests.relaunch.streams");
        std::fflush(nullptr);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::close(output);
        ::close(errors);
    }
    EXPECT_EQ(ends.quits, 1);
    EXPECT_TRUE(support::eventually([&] {
        const auto text = support::read(streams);
        return text.find("to-output\n") != std::string::npos && text.find("to-errors\n") != std::string::npos;
    })) << support::read(streams);
}

// A copy the place layer does not read (a read of it hangs, so it does not answer) is not started: the
// relaunch says so, and the running copy stays with its bus name, taken back when the copy stopped
// answering once the name was given up.
TEST(Relaunch, ACopyThatDoesNotAnswerIsNotStartedAndTheRunningOneKeepsItsName) {
    support::TempDir dir;
    const auto own = dir.path() / "Own.app";
    support::writeSampleApp(own, ownId);
    const auto& places = platform::PlaceReader::live();
    const struct {
        const char* name;
        bool silentFirst;
        Ends ends;
        std::string says;
    } cases[] = {
        {"before the check", true, {}, "not relaunching " + own.string() + ": it could not be read"},
        {"once the name is given up",
         false,
         {.released = 1, .reclaimed = 1},
         "relaunching " + own.string() + " failed: it could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::HangingWork hanging;
        // A read of the copy that passes its bound marks it as not answering until the read ends.
        const auto silence = [&] {
            EXPECT_EQ(places.read<int>("test hang", own, hanging.work(), std::chrono::milliseconds(50)),
                      std::nullopt);
            EXPECT_FALSE(places.answers(own));
        };
        if (c.silentFirst) silence();
        const auto subsystem = std::string("com.quellmark.kestrin.porvalis.tests.relaunch.silent ") + c.name;
        EXPECT_EQ(relaunched(own, own, subsystem, c.silentFirst ? std::function<void()>([] {}) : silence),
                  c.ends);
        EXPECT_EQ(said(subsystem), c.says);
        EXPECT_EQ(test::instancesFrom(ownId, own), 0u);
        hanging.release();
        EXPECT_TRUE(support::eventually([&] { return places.answers(own); }));
    }
}

}  // namespace
}  // namespace porvalis
