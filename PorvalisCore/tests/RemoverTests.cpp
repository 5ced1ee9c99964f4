#include "PorvalisCore/Removal/Remover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <unordered_set>

#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::AppControl;
using porvalis::Remover;

// A remover whose operations answer as told and record the order they were called in.
struct Recorded {
    bool ours, running, quits, trashThrows;
    std::vector<std::string> calls = {};

    Remover remover() {
        return {[this](const fs::path&, const std::string&) {
                    calls.push_back("isOurs");
                    return ours;
                },
                [this](const std::string&, const fs::path&) {
                    calls.push_back("isRunning");
                    return running;
                },
                [this](const std::string&, const fs::path&) {
                    calls.push_back("quit");
                    return quits;
                },
                [this](const fs::path& app) -> fs::path {
                    calls.push_back("trash");
                    if (trashThrows) throw std::runtime_error("no Trash");
                    return "/trash/files" / app.filename();
                }};
    }
};

TEST(Remover, StopsAtTheFirstFailingStep) {
    using Calls = std::vector<std::string>;
    const auto moved = Remover::Result::success("/trash/files/Foo.app");
    const struct {
        const char* name;
        Recorded setup;
        Remover::Result result;
        Calls calls;
    } cases[] = {
        {"not ours",
         {false, true, true, false},
         Remover::Result::failure(Remover::Failure::notOurs()),
         {"isOurs"}},
        {"running and will not quit",
         {true, true, false, false},
         Remover::Result::failure(Remover::Failure::didNotQuit()),
         {"isOurs", "isRunning", "quit"}},
        {"running and quits", {true, true, true, false}, moved, {"isOurs", "isRunning", "quit", "trash"}},
        {"not running", {true, false, true, false}, moved, {"isOurs", "isRunning", "trash"}},
        {"trash throws",
         {true, false, true, true},
         Remover::Result::failure(Remover::Failure::trashRefused()),
         {"isOurs", "isRunning", "trash"}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.setup.remover().remove("/Applications/Foo.app", "com.example.foo"), c.result);
        EXPECT_EQ(c.setup.calls, c.calls);
    }
}

TEST(Remover, FailuresAreDistinctErrorsWithTheirCaseNames) {
    const std::unordered_set<Remover::Failure> failures{
        Remover::Failure::notOurs(), Remover::Failure::didNotQuit(), Remover::Failure::trashRefused(),
        Remover::Failure::notOurs()};
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_STREQ(Remover::Failure::didNotQuit().what(), "didNotQuit");
}

// With the live running test and quit, an app that ignores the request to quit stays in place.
TEST(Remover, RunningAppThatRefusesToQuitIsNotMoved) {
    support::TempDir dir;
    const auto id = "com.example.remover.stubborn." + std::to_string(::getpid());
    const auto app = dir.path() / "Stubborn.app";
    support::writeSampleApp(app, id, "1.0", "1", support::ignoresTerminate);
    support::LaunchedApp launched(app);
    bool trashed = false;
    const Remover remover{[](const fs::path&, const std::string&) { return true; }, AppControl::running,
                          [](const std::string& id, const fs::path& app) {
                              return AppControl::quit(id, app, std::chrono::duration<double>(0.3));
                          },
                          [&](const fs::path& app) {
                              trashed = true;
                              return app;
                          }};

    EXPECT_EQ(remover.remove(app, id), Remover::Result::failure(Remover::Failure::didNotQuit()));
    EXPECT_FALSE(trashed);
    EXPECT_TRUE(fs::exists(app));
}

}  // namespace
