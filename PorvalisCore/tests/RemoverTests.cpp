/*
 * Checks that removing an app goes through its steps in order: is it ours, is it running, does it
 * quit, can it be moved. A Remover is built from replaceable operations, so the first tests use
 * stubs that record their calls, and later ones put in the real seal check, the real running and
 * quit operations, and finally the complete live remover. Each removal ends in a Result holding
 * either the app's new place or the failure of the step that stopped it.
 */
#include "PorvalisCore/Removal/Remover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <latch>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <unordered_set>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/HungMount.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using porvalis::AppControl;
using porvalis::CodeCheck;
using porvalis::Remover;

// A remover whose operations answer as told and record the order they were called in.
struct Recorded {
    // The table rows below fill these by position, so their order must not change.
    bool ours, running, quits, trashThrows;
    std::vector<std::string> calls = {};

    // The operations hold a pointer to this object, so it must stay in place and alive for as long
    // as the remover is used.
    Remover remover() {
        return {[this](const fs::path&, const std::string&) {
                    calls.push_back("isOurs");
                    return ours;
                },
                [this](const std::string&, const fs::path&) {
                    calls.push_back("isRunning");
                    return running;
                },
                [this](const std::string&, const fs::path&, std::stop_token) {
                    calls.push_back("quit");
                    return quits;
                },
                [this](const fs::path& app) -> fs::path {
                    calls.push_back("trash");
                    // An exception is how the move reports a refusal; remove must turn it into
                    // trashRefused and not let it out.
                    if (trashThrows) throw std::runtime_error("no Trash");
                    return "/trash/files" / app.filename();
                }};
    }
};

TEST(Remover, StopsAtTheFirstFailingStep) {
    using Calls = std::vector<std::string>;
    const auto moved = Remover::Result::success("/trash/files/Foo.app");
    // Later answers in a row are often favourable on purpose: the first row would be running, quit
    // and move without trouble, yet only isOurs may be called, because that step already failed.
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
    // Copied for each row, since the table is const while remover() and the recorded calls need an
    // object that can change.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.setup.remover().remove("/Applications/Foo.app", "com.example.foo"), c.result);
        EXPECT_EQ(c.setup.calls, c.calls);
    }
}

TEST(Remover, FailuresAreDistinctErrorsWithTheirCaseNames) {
    // Five are inserted and one repeats, so four remain: equal failures must also have equal
    // hashes.
    const std::unordered_set<Remover::Failure> failures{
        Remover::Failure::notOurs(), Remover::Failure::didNotQuit(), Remover::Failure::trashRefused(),
        Remover::Failure::notOurs(), Remover::Failure::notAnswering("/net/Apps")};
    EXPECT_EQ(failures.size(), 4u);
    EXPECT_NE(Remover::Failure::notAnswering("/net/Apps"), Remover::Failure::notAnswering("/net/Other"));
    EXPECT_STREQ(Remover::Failure::didNotQuit().what(), "didNotQuit");
}

// A bundle on a mount that hangs: the seal check, which hashes it, waits the reader's bound, and the
// removal ends naming the folder; the next one ends at once, and nothing is quit or moved.
TEST(Remover, ABundleThatDoesNotAnswerEndsWithinTheBoundNamingItsFolder) {
    support::HungMount mount({.listed = {"Applications"}});
    // Where such a mount cannot be set up, the test is skipped with the reason and does not fail.
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    Recorded recorded{true, true, true, false};
    auto remover = recorded.remover();
    // The real check replaces the recording stub, so `calls` no longer notes it. An empty list at
    // the end therefore means that running, quit and trash were not reached.
    remover.isOurs = &CodeCheck::isOurs;
    // The remover is given only the address of this reader, which must outlive both calls to
    // remove.
    const platform::PlaceReader reader(platform::PlaceReader::disk(), std::chrono::milliseconds(200));
    remover.reader = &reader;
    const auto folder = mount.path() / "Applications";
    for (const char* pass : {"first", "again"}) {
        SCOPED_TRACE(pass);
        // The failure names the folder that holds the app, not the path of the app that was passed
        // in.
        EXPECT_EQ(remover.remove(folder / "Foo.app", "com.example.foo"),
                  Remover::Result::failure(Remover::Failure::notAnswering(folder)));
    }
    EXPECT_TRUE(recorded.calls.empty());
}

// With the live running test and quit, an app that ignores the request to quit stays in place.
TEST(Remover, RunningAppThatRefusesToQuitIsNotMoved) {
    support::TempDir dir;
    // The process number keeps test runs going on at the same time from sharing an identifier.
    const auto id = "com.example.remover.stubborn." + std::to_string(::getpid());
    const auto app = dir.path() / "Stubborn.app";
    support::writeSampleApp(app, id, "1.0", "1", support::ignoresTerminate);
    // Declared after the directory, so it is destroyed before the directory that holds the running
    // app.
    support::LaunchedApp launched(app);
    bool trashed = false;
    const Remover remover{[](const fs::path&, const std::string&) { return true; }, AppControl::running,
                          [](const std::string& id, const fs::path& app, std::stop_token stop) {
                              // The app never quits, so this bound is waited out in full; it is
                              // short to keep the test quick.
                              return AppControl::quit(id, app, std::chrono::duration<double>(0.3), stop);
                          },
                          [&](const fs::path& app) {
                              trashed = true;
                              return app;
                          }};

    EXPECT_EQ(remover.remove(app, id), Remover::Result::failure(Remover::Failure::didNotQuit()));
    // The stub moves nothing, so the app's presence alone would not show that trash was called;
    // the flag does.
    EXPECT_FALSE(trashed);
    EXPECT_TRUE(fs::exists(app));
}

// Waiting an hour for an app that ignores the request to quit ends as soon as the stop comes.
TEST(Remover, AStopEndsTheWaitForTheAppToQuit) {
    support::TempDir dir;
    const auto id = "com.example.remover.stopped." + std::to_string(::getpid());
    const auto app = dir.path() / "Stubborn.app";
    support::writeSampleApp(app, id, "1.0", "1", support::ignoresTerminate);
    support::LaunchedApp launched(app);
    std::stop_source stop;
    // Holds the stop back until the quit operation has been entered. A stop requested earlier
    // could end the removal before the step under test.
    std::latch quitting(1);
    // The thread joins when the test ends, so the quit operation must be reached, or the wait on
    // the latch would not return. The latch and stop source are declared first because the thread
    // uses them by reference.
    std::jthread canceller([&] {
        quitting.wait();
        stop.request_stop();
    });
    const Remover remover{[](const fs::path&, const std::string&) { return true; }, AppControl::running,
                          [&](const std::string& id, const fs::path& app, std::stop_token token) {
                              quitting.count_down();
                              return AppControl::quit(id, app, std::chrono::hours(1), token);
                          },
                          [](const fs::path& app) { return app; }};

    const auto begin = std::chrono::steady_clock::now();
    // A stop has no result of its own: the app is still running, so it is reported as didNotQuit.
    EXPECT_EQ(remover.remove(app, id, stop.get_token()),
              Remover::Result::failure(Remover::Failure::didNotQuit()));
    // Far below the hour asked for, yet wide enough for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
    EXPECT_TRUE(fs::exists(app));
}

// The application's remover on sealed sample apps: a stranger's app stays, the maker's goes to the
// Trash or into the given folder under a free name.
TEST(Remover, LiveRemovalChecksTheSealAndNeverReplaces) {
    support::TempDir dir;
    // Places the Trash under the temporary directory, so the user's own Trash is not touched.
    support::ScopedEnv env{{"XDG_DATA_HOME", (dir.path() / "data").string()}};
    const support::TestSigning signing(dir.path() / "ca", std::string(CodeCheck::team));
    signing.install();
    const std::string id = "com.example.remover.live";
    // Every sample has the same name and identifier, so only the signing identity and the folder
    // set them apart. The seal comes last because it covers the files already written.
    const auto sample = [&](const std::string& folder, const platform::SigningIdentity& identity) {
        const auto app = dir.path() / folder / "Foo.app";
        support::writeSampleApp(app, id);
        platform::sealBundle(app, id, {}, identity);
        return app;
    };

    const auto stranger = sample("Stranger", signing.otherTeam());
    EXPECT_EQ(Remover::live(std::nullopt).remove(stranger, id),
              Remover::Result::failure(Remover::Failure::notOurs()));
    EXPECT_TRUE(fs::exists(stranger));

    const auto ours = sample("Applications", signing.developerID());
    EXPECT_EQ(Remover::live(std::nullopt).remove(ours, id),
              Remover::Result::success(dir.path() / "data" / "Trash" / "files" / "Foo.app"));
    EXPECT_FALSE(fs::exists(ours));

    const auto again = sample("Downloads", signing.developerID());
    const auto bin = dir.path() / "Bin";
    // Takes the name first, so the app moved into this folder has to become "Foo 2.app".
    support::writeSampleApp(bin / "Foo.app", "com.example.occupant");
    EXPECT_EQ(Remover::live(bin).remove(again, id), Remover::Result::success(bin / "Foo 2.app"));
    // The seal must still hold after the move and the new name.
    EXPECT_EQ(CodeCheck::isOurs(bin / "Foo 2.app", id), true);
    EXPECT_TRUE(fs::exists(bin / "Foo.app" / "Contents" / "Info.plist"));
}

}  // namespace
