#include "Platform/Workspace/Workspace.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::RunningApplication;
using platform::Workspace;
using namespace std::chrono_literals;

bool endsWithin(const RunningApplication& app, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!app.isTerminated()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Apps started by a test are ended by it even when an expectation fails.
struct Started {
    explicit Started(RunningApplication app) : app(std::move(app)) {}
    ~Started() {
        if (!app.isTerminated()) ::kill(app.processIdentifier(), SIGKILL);
    }
    RunningApplication app;
};

TEST(Workspace, LooksUpAppsInRootsAndOneFolderBelowInNameOrder) {
    support::TempDir dir;
    const auto system = dir.path() / "system", user = dir.path() / "user";
    const std::string id = "com.example.sample";
    support::writeSampleApp(system / "Zed.app", id);
    support::writeSampleApp(system / "Alpha.app", id);
    support::writeSampleApp(system / "Tools" / "Inner.app", id);
    support::writeSampleApp(system / "Other.app", "com.example.other");
    support::writeSampleApp(system / "Shouty.APP", id);
    support::writeSampleApp(system / "Tools" / "Deep" / "TooDeep.app", id);
    support::writeSampleApp(user / "Mine.app", id);
    fs::create_directories(dir.path() / "system" / "Broken.app");

    const auto found = Workspace::urlsForApplications(id, {system, dir.path() / "missing", user});
    const std::vector<fs::path> expected{system / "Alpha.app", system / "Tools" / "Inner.app",
                                         system / "Zed.app", user / "Mine.app"};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(Workspace::urlsForApplications("com.example.unknown", {system, user}).empty());
}

TEST(Workspace, OpensOnceFindsTheInstanceAndTerminatesIt) {
    support::TempDir dir;
    const std::string id = "com.example.workspace.open." + std::to_string(::getpid());
    const auto app = dir.path() / "Apps" / "Sample.app";
    support::writeSampleApp(app, id);
    fs::create_directory_symlink(dir.path() / "Apps", dir.path() / "Link");

    // Through a link, the instance reports the bundle it really runs from.
    auto opened = Workspace::open(dir.path() / "Link" / "Sample.app");
    Started started(opened.application);
    EXPECT_FALSE(opened.alreadyRunning);
    EXPECT_EQ(opened.application.bundleURL(), app);

    const auto again = Workspace::open(app);
    EXPECT_TRUE(again.alreadyRunning);
    EXPECT_EQ(again.application.processIdentifier(), opened.application.processIdentifier());

    const auto running = RunningApplication::withBundleIdentifier(id);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].processIdentifier(), opened.application.processIdentifier());
    EXPECT_EQ(running[0].bundleURL(), app);
    EXPECT_FALSE(running[0].isTerminated());

    EXPECT_TRUE(running[0].terminate());
    EXPECT_TRUE(endsWithin(running[0], 5s));
    EXPECT_TRUE(opened.application.isTerminated());
    EXPECT_TRUE(RunningApplication::withBundleIdentifier(id).empty());
    // The process is gone: its id is never signalled again.
    EXPECT_FALSE(running[0].terminate());
}

TEST(Workspace, AnAppThatIgnoresTerminateKeepsRunning) {
    support::TempDir dir;
    const std::string id = "com.example.workspace.stubborn." + std::to_string(::getpid());
    support::writeSampleApp(dir.path() / "Stubborn.app", id, "1.0", "1", support::ignoresTerminate);
    Started started(Workspace::open(dir.path() / "Stubborn.app").application);
    // Give the script time to set up its trap before it is asked to end.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (RunningApplication::withBundleIdentifier(id).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);

    EXPECT_TRUE(started.app.terminate());
    EXPECT_FALSE(endsWithin(started.app, 300ms));
    EXPECT_EQ(RunningApplication::withBundleIdentifier(id).size(), 1u);
}

TEST(Workspace, OpeningABundleWithoutAnExecutableFails) {
    support::TempDir dir;
    const auto app = dir.path() / "Hollow.app";
    support::writeSampleApp(app, "com.example.hollow");
    fs::remove(app / "Contents" / "MacOS" / "Sample");
    EXPECT_THROW(Workspace::open(app), std::system_error);
    EXPECT_THROW(Workspace::open(dir.path() / "Missing.app"), std::system_error);
}

}  // namespace
