#include "Porvalis/Updating/Relaunch.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Platform/Log/LogStore.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "tests/support/Eventually.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

const std::string ownId = "com.quellmark.kestrin.relaunched";

// Relaunches `app` as the update framework does, on this thread, and runs what comes back to it until
// the relaunch has said how it ended (it logs each end under `subsystem`); how often it quit.
int relaunched(const fs::path& own, const fs::path& app, const std::string& subsystem) {
    const auto scheduler = std::make_shared<kestrin::ui::ManualScheduler>();
    int quits = 0;
    Relaunch::make(
        own, scheduler, [&] { ++quits; }, platform::Logger(subsystem, "update"))(app);
    EXPECT_TRUE(support::eventually([&] {
        scheduler->runPosted();
        return !platform::LogStore::shared().entries(subsystem).empty() && scheduler->runPosted() == 0;
    }));
    scheduler->runPosted();
    return quits;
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
        std::size_t running;
    } cases[] = {
        {"another bundle", other, [] {}, 0, 0},
        {"own bundle without its executable", own,
         [&] { fs::rename(own / "Contents/MacOS/Sample", dir.path() / "x"); }, 0, 0},
        {"own bundle", own, [&] { fs::rename(dir.path() / "x", own / "Contents/MacOS/Sample"); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(
            relaunched(own, c.app, std::string("com.quellmark.kestrin.porvalis.tests.relaunch.") + c.name),
            c.quits);
        EXPECT_EQ(test::instancesFrom(ownId, own) + test::instancesFrom(ownId, other), c.running);
    }
    test::killInstances(ownId, own);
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
        quits = relaunched(own, own, "com.quellmark.kestrin.porvalis.tests.relaunch.streams");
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
