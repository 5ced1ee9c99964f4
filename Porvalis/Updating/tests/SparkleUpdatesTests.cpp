#include "Porvalis/Updating/SparkleUpdates.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Executors/SerialQueue.h"
#include "Platform/Log/LogStore.h"
#include "Porvalis/Updating/tests/UpdateSite.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/HeldPlaces.h"
#include "tests/support/HungMount.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PlaceTrap.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;
using test::pump;
using test::subsystem;
using test::UpdateSite;
namespace fs = std::filesystem;

const std::string sampleId = "com.quellmark.kestrin.sample";

// Sessions on the real update layer, against the local site, with the live system calls (the apps
// are real processes) and a scheduler the test moves through time.
class SparkleUpdatesTest : public ::testing::Test {
protected:
    SparkleUpdatesTest() {
        system = SystemCalls::live(kestrin::ui::MacCalls{}, background.executor(),
                                   kestrin::ui::Scheduler::executor(scheduler), subsystem);
    }
    ~SparkleUpdatesTest() override { test::killInstances(sampleId, app); }

    std::shared_ptr<SparkleUpdates> make() {
        return std::make_shared<SparkleUpdates>(
            SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler), scheduler,
            background.executor(), system, subsystem);
    }

    std::optional<ProbeResult> probe(SparkleUpdates& updates, const std::string& id = sampleId) {
        std::optional<ProbeResult> result;
        updates.probe(id, app, [&](ProbeResult r) { result = r; });
        pumpThroughPause(updates, [&] { return result.has_value(); });
        return result;
    }

    std::optional<UpdateOutcome> update(SparkleUpdates& updates,
                                        std::vector<UpdateStatus>* progress = nullptr) {
        std::optional<UpdateOutcome> outcome;
        updates.update(
            sampleId, app,
            [progress](const UpdateStatus& s) {
                if (progress) progress->push_back(s);
            },
            reopen(), [&](UpdateOutcome o) { outcome = o; });
        pumpThroughPause(updates, [&] { return outcome.has_value(); });
        return outcome;
    }

    // Opens the app again as the model does a copy it trusts by its place, counting the reopenings.
    AppUpdating::Reopen reopen() {
        return [this](std::function<void()> ended) {
            ++reopened;
            system.openApp(app, [ended](OpenOutcome) { ended(); });
        };
    }

    // Until the copy has been read and a session entered (or the request answered without one),
    // past the pause between an updater's start and its check, then until `done`.
    void pumpThroughPause(const SparkleUpdates& updates, const std::function<bool()>& done) {
        EXPECT_TRUE(pump(*scheduler, [&] { return done() || !updates.sessions().empty(); }));
        if (!done()) scheduler->advance(SparkleUpdates::startPause);
        EXPECT_TRUE(pump(*scheduler, done));
    }

    static bool logged(const std::string& line) {
        for (const auto& entry : platform::LogStore::shared().entries(subsystem)) {
            if (entry.message == line) return true;
        }
        return false;
    }

    UpdateSite site;
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    platform::SerialQueue background{platform::SerialQueue::Runs::onOwnThread};
    SystemCalls system;
    fs::path app;
    int reopened = 0;
};

TEST_F(SparkleUpdatesTest, ProbeFindsTheNewestAndUpdateInstallsItWithProgress) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId,
               {site.publish("Sample", sampleId, "2", "2.0"), site.publish("Sample", sampleId, "3", "3.0")});
    const auto updates = make();

    EXPECT_EQ(probe(*updates), ProbeResult::found(UpdateStatus::available("3.0")));
    EXPECT_EQ(site.site.hits("/downloads/" + sampleId + "-3.zip"), 0) << "a probe downloads nothing";

    std::vector<UpdateStatus> progress;
    EXPECT_EQ(update(*updates, &progress), UpdateOutcome::done);
    EXPECT_EQ(support::samples::versionOf(app), "3");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), UpdateStatus::downloading(0));
    EXPECT_EQ(progress.back(), UpdateStatus::installing());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_NE(progress[i], progress[i - 1]);
    EXPECT_TRUE(updates->sessions().empty());
    EXPECT_EQ(test::instancesFrom(sampleId, app), 0u) << "an app that did not run is not opened";
    EXPECT_EQ(reopened, 0);

    EXPECT_EQ(probe(*updates), ProbeResult::none());
}

// Hundreds of pieces on the wire reach the card (one model turn and card rebuild each) in at most
// a hundred steps of download progress.
TEST_F(SparkleUpdatesTest, ALargeDownloadReportsItsProgressInHundredths) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0", [](const fs::path& bundle) {
                   // 8 MiB that does not compress.
                   std::mt19937_64 random(7);
                   std::string noise(std::size_t{8} << 20, '\0');
                   for (auto& byte : noise) byte = static_cast<char>(random());
                   support::write(bundle / "Contents" / "Resources" / "noise.bin", noise);
               })});

    std::vector<UpdateStatus> progress;
    EXPECT_EQ(update(*make(), &progress), UpdateOutcome::done);
    EXPECT_EQ(support::samples::versionOf(app), "2");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), UpdateStatus::installing());
    EXPECT_LE(progress.size(), 102u) << "101 steps of download at most, then installing";
    EXPECT_GE(progress.size(), 20u) << "the download still shows its progress";
}

TEST_F(SparkleUpdatesTest, RefusedOrUnconfiguredAppsNeverReachTheSite) {
    const struct {
        const char* name;
        std::set<std::string> refused;
        std::map<std::string, std::string> info;
        ProbeResult probe;
    } cases[] = {
        {"catalog id refused", {"com.quellmark.kestrin.catalog-id"}, {}, ProbeResult::notConfigured()},
        {"bundle id refused", {sampleId}, {}, ProbeResult::notConfigured()},
        {"no key", {}, {{"SUPublicEDKey", ""}}, ProbeResult::notConfigured()},
        {"placeholder feed",
         {},
         {{"SUFeedURL", "https://PLACEHOLDER/feed.xml"}},
         ProbeResult::notConfigured()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app = site.install("Sample", sampleId, "1");
        test::setInfo(app, c.info);
        site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
        const auto updates = make();
        updates->setRefused(c.refused);
        EXPECT_EQ(probe(*updates, "com.quellmark.kestrin.catalog-id"), c.probe);
        std::optional<UpdateOutcome> outcome;
        updates->update(
            "com.quellmark.kestrin.catalog-id", app, [](const UpdateStatus&) {}, reopen(),
            [&](UpdateOutcome o) { outcome = o; });
        ASSERT_TRUE(pump(*scheduler, [&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome, UpdateOutcome::failed);
        EXPECT_TRUE(updates->sessions().empty()) << "answered without a session";
        EXPECT_EQ(site.site.hits(UpdateSite::feedPath(sampleId)), 0);
        EXPECT_EQ(support::samples::versionOf(app), "1");
    }
}

TEST_F(SparkleUpdatesTest, OneSessionPerAppAndTheRunningOneKeepsItsEntry) {
    app = site.install("Sample", sampleId, "1");
    site.site.slow(UpdateSite::feedPath(sampleId), "<rss/>", 2, 10min);  // answers only when the site stops
    const auto updates = make();

    for (const bool installing : {true, false}) {
        SCOPED_TRACE(installing ? "during an update" : "during a probe");
        std::optional<UpdateOutcome> first;
        std::optional<ProbeResult> firstProbe;
        if (installing)
            updates->update(
                sampleId, app, [](const UpdateStatus&) {}, reopen(), [&](UpdateOutcome o) { first = o; });
        else
            updates->probe(sampleId, app, [&](ProbeResult r) { firstProbe = r; });
        ASSERT_TRUE(pump(*scheduler, [&] { return updates->sessions().contains(sampleId); }));
        const auto running = updates->sessions().at(sampleId);

        std::optional<ProbeResult> probed;
        std::optional<UpdateOutcome> updated;
        updates->probe(sampleId, app, [&](ProbeResult r) { probed = r; });
        updates->update(
            sampleId, app, [](const UpdateStatus&) {}, reopen(), [&](UpdateOutcome o) { updated = o; });
        ASSERT_TRUE(pump(*scheduler, [&] { return probed && updated; }));
        EXPECT_EQ(probed, ProbeResult::none());
        EXPECT_EQ(updated, UpdateOutcome::alreadyUpdating);
        EXPECT_EQ(updates->sessions().at(sampleId), running) << "the first entry survives";

        // The watchdog ends the first; its entry goes with it.
        scheduler->advance(SparkleUpdates::startPause);
        scheduler->advance(running->tracker().watchdog());
        ASSERT_TRUE(pump(*scheduler, [&] { return first || firstProbe; }));
        EXPECT_TRUE(updates->sessions().empty());
    }
}

TEST_F(SparkleUpdatesTest, SilentFeedRunsIntoTheWatchdog) {
    app = site.install("Sample", sampleId, "1");
    site.site.slow(UpdateSite::feedPath(sampleId), "<rss/>", 2, 10min);
    const auto updates = make();

    std::optional<ProbeResult> probed;
    updates->probe(sampleId, app, [&](ProbeResult r) { probed = r; });
    ASSERT_TRUE(pump(*scheduler, [&] { return !updates->sessions().empty(); }));
    scheduler->advance(SparkleUpdates::startPause);
    ASSERT_TRUE(pump(*scheduler, [&] { return site.site.hits(UpdateSite::feedPath(sampleId)) == 1; }));
    scheduler->advance(59s);
    scheduler->runPosted();
    EXPECT_FALSE(probed) << "not before 60 seconds";
    scheduler->advance(1s);
    ASSERT_TRUE(pump(*scheduler, [&] { return probed.has_value(); }));
    EXPECT_EQ(probed, ProbeResult::slow());
    EXPECT_TRUE(logged(sampleId + " probe: slow"));

    std::optional<UpdateOutcome> updated;
    updates->update(
        sampleId, app, [](const UpdateStatus&) {}, reopen(), [&](UpdateOutcome o) { updated = o; });
    ASSERT_TRUE(pump(*scheduler, [&] { return !updates->sessions().empty(); }));
    scheduler->advance(SparkleUpdates::startPause);
    scheduler->advance(599s);
    scheduler->runPosted();
    EXPECT_FALSE(updated);
    scheduler->advance(1s);
    ASSERT_TRUE(pump(*scheduler, [&] { return updated.has_value(); }));
    EXPECT_EQ(updated, UpdateOutcome::failed);
    EXPECT_TRUE(logged(sampleId + " update: failed"));
}

// The watchdog ends an update whose worker is held in the extraction, as by a mount that stopped
// answering, which heeds no stop request: the main thread, which ends the updater, goes on at once
// (the watchdog runs on a thread of the test's own, so that one that waits fails the test rather
// than holding it), and the held work, let go afterwards, neither swaps nor reports.
TEST_F(SparkleUpdatesTest, TheWatchdogEndsAHeldUpdateWithoutWaitingForIt) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    std::promise<void> reached;
    auto extracting = reached.get_future();
    std::latch release(1);
    // Told as the session's updater and every worker of it have let go of its environment.
    const auto released = std::make_shared<std::promise<void>>();
    auto ended = released->get_future();
    const auto live = SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler);
    const auto updates = std::make_shared<SparkleUpdates>(
        [&, live] {
            auto env = live();
            const auto token =
                std::shared_ptr<void>(nullptr, [released](std::nullptr_t) { released->set_value(); });
            env.extract = [extract = env.extract, token, &reached, &release](
                              const fs::path& archive, platform::SUArchiveKind kind, const fs::path& work,
                              std::stop_token) {
                reached.set_value();
                release.wait();
                return extract(archive, kind, work, {});
            };
            return env;
        },
        scheduler, background.executor(), system, subsystem);

    std::vector<UpdateStatus> progress;
    std::optional<UpdateOutcome> outcome;
    updates->update(
        sampleId, app, [&](const UpdateStatus& s) { progress.push_back(s); }, reopen(),
        [&](UpdateOutcome o) { outcome = o; });
    pumpThroughPause(*updates, [&] { return extracting.wait_for(0s) == std::future_status::ready; });

    auto watchdog = std::async(std::launch::async, [&] { scheduler->advance(600s); });
    const bool returned = watchdog.wait_for(60s) == std::future_status::ready;
    release.count_down();
    ASSERT_TRUE(returned) << "the updater's end waited for its worker";
    EXPECT_TRUE(pump(*scheduler, [&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, UpdateOutcome::failed);
    EXPECT_TRUE(updates->sessions().empty());
    const auto seen = progress;

    EXPECT_TRUE(pump(*scheduler, [&] { return ended.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(progress, seen);
    EXPECT_EQ(support::samples::versionOf(app), "1");
    for (const auto& entry : fs::directory_iterator(site.apps()))
        EXPECT_EQ(entry.path().filename(), app.filename()) << "left behind";
}

// The installed copy's bundle and feed are read on the background executor; what the answer meets
// on the main thread decides: here a refusal made while the copy was read.
TEST_F(SparkleUpdatesTest, TheCopyIsReadOffTheMainThreadAndRefusalsAreCheckedOnArrival) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    platform::SerialQueue reads;
    const auto updates = std::make_shared<SparkleUpdates>(
        SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler), scheduler,
        reads.executor(), system, subsystem);

    std::optional<ProbeResult> probed;
    std::optional<UpdateOutcome> updated;
    updates->probe(sampleId, app, [&](ProbeResult r) { probed = r; });
    updates->update(
        sampleId, app, [](const UpdateStatus&) {}, reopen(), [&](UpdateOutcome o) { updated = o; });
    updates->setRefused({sampleId});
    scheduler->runPosted();
    EXPECT_TRUE(updates->sessions().empty()) << "nothing read on the main thread";
    EXPECT_EQ(reads.drain(), 2u);
    EXPECT_FALSE(probed || updated) << "nothing answered off the main thread";
    scheduler->runPosted();
    EXPECT_EQ(probed, ProbeResult::notConfigured());
    EXPECT_EQ(updated, UpdateOutcome::failed);
    EXPECT_TRUE(updates->sessions().empty());
    EXPECT_EQ(site.site.hits(UpdateSite::feedPath(sampleId)), 0);
}

// A copy on a mount that hangs: every probe of it is answered, the first once the reader's bound is
// over and the next at once, and none holds the background executor longer: work asked after five
// of them still runs.
TEST_F(SparkleUpdatesTest, ProbesOfACopyThatDoesNotAnswerAreAnsweredAndHoldNoThread) {
    app = site.install("Sample", sampleId, "1");
    support::HeldPlaces places({app});
    const auto updates = std::make_shared<SparkleUpdates>(
        SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler), scheduler,
        background.executor(), system, subsystem, platform::PlaceReader(places.access(), 100ms));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe(*updates), ProbeResult::unanswered());
    }
    std::atomic<bool> ran = false;
    background.executor()([&ran] { ran = true; });
    EXPECT_TRUE(support::eventually([&] { return ran.load(); }));
    EXPECT_EQ(places.started(app), 1) << "the probes after the first did not wait on the copy";
    EXPECT_EQ(site.site.hits(UpdateSite::feedPath(sampleId)), 0);
}

// The copy stops answering after the probe has read it and before the updater starts, on the main
// thread, the window's: the start leaves the lock file and the leftovers to the place layer and
// returns at once, without a call on the copy there, and the check that follows gives up on the copy
// within the layer's bound, so the session ends.
TEST_F(SparkleUpdatesTest, ACopyThatStopsAnsweringBeforeTheUpdaterStartsHoldsNoMainThread) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    support::HungMount mount({.mirror = site.apps()});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto copy = mount.path() / app.filename();
    const support::PlaceTrap trap([](const std::string& message) { ADD_FAILURE() << message; },
                                  {mount.path()});
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    platform::SerialQueue reads;
    const auto updates = std::make_shared<SparkleUpdates>(
        SparkleUpdates::liveEnv(site.session(), Unpacker{PORVALIS_HELPERS_DIR}, scheduler), scheduler,
        reads.executor(), system, subsystem);

    std::optional<ProbeResult> probed;
    updates->probe(sampleId, copy, [&](ProbeResult r) { probed = r; });
    {
        // The background's read of the copy, run here by the test.
        const support::PlaceTrap::Excused excused;
        EXPECT_EQ(reads.drain(), 1u);
    }
    mount.hang();
    const auto start = std::chrono::steady_clock::now();
    scheduler->runPosted();
    EXPECT_LT(std::chrono::steady_clock::now() - start, platform::PlaceReader::liveWait)
        << "the updater's start waited on the copy";
    EXPECT_EQ(updates->sessions().size(), 1u) << "the updater started";
    scheduler->advance(SparkleUpdates::startPause);
    EXPECT_TRUE(pump(*scheduler, [&] { return probed.has_value(); }));
    // Twice the bound, for a loaded machine; a check that waits on the copy ends only with the mount.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * platform::PlaceReader::liveWait);
    platform::PlaceReader::forbidThread({});
    EXPECT_TRUE(updates->sessions().empty());
    EXPECT_EQ(site.site.hits(UpdateSite::feedPath(sampleId)), 0);
}

TEST_F(SparkleUpdatesTest, MissingBuildComparesAsZero) {
    app = site.install("Sample", sampleId, "");
    site.offer(sampleId, {site.publish("Sample", sampleId, "1", "1.0")});
    EXPECT_EQ(probe(*make()), ProbeResult::found(UpdateStatus::available("1.0")));
}

TEST_F(SparkleUpdatesTest, UpdaterThatWillNotStartIsLogged) {
    app = site.install("Sample", sampleId, "1");
    test::setInfo(app, {{"SUFeedURL", "http://insecure.example/feed.xml"}});
    const auto updates = make();
    EXPECT_EQ(probe(*updates), ProbeResult::notConfigured());
    EXPECT_TRUE(
        logged(sampleId + ": Sparkle would not start: The app's update feed address does not use HTTPS."));
    EXPECT_EQ(update(*updates), UpdateOutcome::failed);
    EXPECT_TRUE(updates->sessions().empty());
}

TEST_F(SparkleUpdatesTest, SessionsLeaveAllDefaultsUntouched) {
    const auto config = fs::path(std::getenv("XDG_CONFIG_HOME"));
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    const auto updates = make();
    EXPECT_EQ(probe(*updates), ProbeResult::found(UpdateStatus::available("2.0")));
    EXPECT_EQ(update(*updates), UpdateOutcome::done);
    EXPECT_TRUE(fs::is_empty(config)) << "no preference of any domain was written";
}

// The app runs from the copy being updated: it is quit only once the update is ready, and opened
// again whenever it was quit.
class RunningAppUpdate : public SparkleUpdatesTest {};

TEST_F(RunningAppUpdate, NoUpdateNeverQuitsTheApp) {
    app = site.install("Sample", sampleId, "2");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    support::LaunchedApp running(app);
    EXPECT_EQ(update(*make()), UpdateOutcome::failed);
    EXPECT_FALSE(running.instance().isTerminated());
}

TEST_F(RunningAppUpdate, UpdateQuitsAtReadySwapsAndReopensTheNewCopy) {
    app = site.install("Sample", sampleId, "1");
    bool runningAtReady = false;
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    support::LaunchedApp running(app);
    const auto updates = make();
    std::vector<UpdateStatus> progress;
    std::optional<UpdateOutcome> outcome;
    updates->update(
        sampleId, app,
        [&](const UpdateStatus& s) {
            progress.push_back(s);
            if (s == UpdateStatus::downloading(1)) runningAtReady = !running.instance().isTerminated();
        },
        reopen(), [&](UpdateOutcome o) { outcome = o; });
    pumpThroughPause(*updates, [&] { return outcome.has_value(); });
    EXPECT_EQ(outcome, UpdateOutcome::done);
    EXPECT_TRUE(runningAtReady) << "still running once downloaded";
    EXPECT_TRUE(running.ends(5));
    EXPECT_EQ(support::samples::versionOf(app), "2");
    EXPECT_EQ(reopened, 1) << "through the model's rule of opening";
    EXPECT_TRUE(pump(*scheduler, [&] { return test::instancesFrom(sampleId, app) == 1; })) << "reopened";
}

TEST_F(RunningAppUpdate, AppIgnoringTheQuitFailsTheUpdateAndKeepsRunning) {
    app = site.install("Sample", sampleId, "1", support::ignoresTerminate);
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    support::LaunchedApp running(app);
    EXPECT_EQ(update(*make()), UpdateOutcome::failed);
    EXPECT_EQ(support::samples::versionOf(app), "1");
    EXPECT_FALSE(running.instance().isTerminated());
}

TEST_F(RunningAppUpdate, RefusedSwapReopensTheOldCopy) {
    app = site.install("Sample", sampleId, "1");
    site.offer(sampleId, {site.publish("Sample", sampleId, "2", "2.0")});
    support::LaunchedApp running(app);
    // Once the app has quit, the checked replacement is altered, so the swap reads back a wrong
    // build and puts the old copy back.
    const auto liveQuit = system.quitApp;
    system.quitApp = [&, liveQuit](const std::string& id, const fs::path& bundle) {
        const bool quit = liveQuit(id, bundle);
        for (const auto& entry : fs::recursive_directory_iterator(site.apps())) {
            if (entry.path().filename() == "Info.plist" &&
                entry.path().string().find(".sparkle-") != std::string::npos)
                test::setInfo(entry.path().parent_path().parent_path(), {{"CFBundleVersion", "9"}});
        }
        return quit;
    };
    EXPECT_EQ(update(*make()), UpdateOutcome::failed);
    EXPECT_TRUE(running.ends(5));
    EXPECT_EQ(support::samples::versionOf(app), "1");
    EXPECT_EQ(reopened, 1) << "a failed update opens the app again too";
    EXPECT_TRUE(pump(*scheduler, [&] { return test::instancesFrom(sampleId, app) == 1; }))
        << "the old copy reopened";
}

}  // namespace
}  // namespace porvalis
