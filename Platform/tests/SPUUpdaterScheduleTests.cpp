#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Executors/SerialQueue.h"
#include "Platform/Log/LogStore.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "tests/support/EdKeys.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/HangingWork.h"
#include "tests/support/Leases.h"
#include "tests/support/SparkleRecorder.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace support::samples;
using namespace support::sparkle;
using Time = std::chrono::system_clock::time_point;
const std::string scheduleFeedURL = "https://updates.example.com/tool/feed.xml";
const std::string scheduleZipURL = "https://cdn.example.com/Tool-2.zip";
const std::string domain = "com.example.tool";

// An installed app whose updater checks by itself: its feed and downloads served from memory, a
// clock that moves only when the test says, the main thread's work run on the test's thread, the
// host's defaults in a temporary folder and the application's end in the test's hand.
class ScheduledChecks : public ::testing::Test {
public:
    ScheduledChecks() : driver(recorder), delegate(recorder) {
        driver.foundChoice = SPUUserUpdateChoice::dismiss;
        install({{"SUEnableAutomaticChecks", platform::PropertyList{true}}});
    }

    // Writes the app's Info.plist with `extra` besides its identifier, build, feed and key.
    void install(const platform::PropertyList::Dictionary& extra) {
        makeApp(installed, {{"CFBundleIdentifier", domain}, {"CFBundleVersion", "1.0"}}, "old");
        platform::PropertyList::Dictionary info{{"CFBundleIdentifier", {domain}},
                                                {"CFBundleVersion", {std::string("1.0")}},
                                                {"CFBundleExecutable", {std::string("App")}},
                                                {"SUFeedURL", {scheduleFeedURL}},
                                                {"SUPublicEDKey", {keys.publicKeyBase64()}}};
        for (const auto& [key, value] : extra) info[key] = value;
        support::write(installed / "Contents" / "Info.plist", platform::PropertyList{info}.toXml());
    }

    // Version 2 of the app, its archive served and signed (or signed over other bytes).
    void publish(bool signedRight = true) {
        const auto sample = dir.path() / "samples" / "Tool.app";
        makeApp(sample, {{"CFBundleIdentifier", domain}, {"CFBundleVersion", "2"}}, "new 2");
        const auto archive = sample.string();
        downloads[scheduleZipURL] = archive;
        feeds[scheduleFeedURL] =
            feedOf({{"2", "2.0", scheduleZipURL, keys.signBase64(signedRight ? archive : archive + "x"),
                     archive.size()}});
    }

    // A worker may end after its updater; none may outlive the test's folders and fakes.
    void TearDown() override { EXPECT_TRUE(leases.ended()); }

    SPUUpdater::Env env() {
        SPUUpdater::Env env;
        env.fetch = [this, lent = leases.lend()](const platform::Url& url, std::uint64_t, std::stop_token) {
            const auto found = feeds.find(url.absoluteString());
            if (found == feeds.end())
                throw SUError::url(SUError::notConnectedToInternet,
                                   "The Internet connection appears to be offline.");
            return found->second;
        };
        env.download = [this](const platform::Url& url, std::uint64_t, const SPUUpdater::Env::Sink& sink,
                              std::stop_token) { sink(std::nullopt, downloads.at(url.absoluteString())); };
        env.extract = [](const fs::path& archive, platform::SUArchiveKind, const fs::path& work,
                         std::stop_token) {
            const fs::path source = support::read(archive);
            fs::create_directories(work);
            fs::copy(source, work / source.filename(), fs::copy_options::recursive);
            return work / source.filename();
        };
        env.mainThread = main.executor();
        env.schedule = SPUUpdater::Env::Schedule{
            [this](std::chrono::milliseconds delay, std::function<void()> work) {
                auto off = std::make_shared<bool>(false);
                timers.push_back({now + delay, std::move(work), off});
                return std::function<void()>([off] { *off = true; });
            },
            [this] { return now; }, defaults,
            [this](std::function<void(std::function<void()>)> work) { atQuit.push_back(work); }};
        env.validSigner = [this](const fs::path& app) { return validSigner(app); };
        env.places = places;
        env.removeLeftovers = removeLeftovers;
        return env;
    }

    std::unique_ptr<SPUUpdater> launch() {
        const auto bundle = platform::Bundle::open(installed).value();
        auto updater = std::make_unique<SPUUpdater>(bundle, bundle, driver, &delegate, env());
        EXPECT_EQ(updater->startUpdater(), std::nullopt);
        return updater;
    }

    // Moves the clock on by `delay`, running each timer that falls due at its own time.
    void advance(std::chrono::milliseconds delay) {
        const auto end = now + delay;
        while (true) {
            main.drain();
            const auto next = std::min_element(timers.begin(), timers.end(),
                                               [](const auto& a, const auto& b) { return a.due < b.due; });
            if (next == timers.end() || next->due > end) break;
            const auto timer = *next;
            timers.erase(next);
            now = timer.due;
            if (!*timer.off) timer.work();
        }
        now = end;
    }

    // The computer sleeps for `span`: the wall clock moves on while the timers' clock stands still.
    void sleep(std::chrono::milliseconds span) {
        for (auto& timer : timers) timer.due += span;
        now += span;
    }

    // Runs the main thread's work and the timers due now until `count` cycles have ended.
    bool cyclesEnded(long count) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            advance(0ms);
            const auto calls = recorder.calls();
            if (std::count_if(calls.begin(), calls.end(),
                              [](const auto& c) { return c.starts_with("didFinishUpdateCycle"); }) >= count)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Past the first launch, which never checks.
    void launchedBefore() { defaults->set(domain, "SUHasLaunchedBefore", true); }
    std::optional<std::string> lastCheck() const { return defaults->string(domain, "SULastCheckTime"); }
    std::string installedMarker() const { return support::read(installed / "Contents" / "MacOS" / "App"); }
    // The driver's calls: a silent check makes none.
    Calls shown() const {
        Calls shown;
        for (const auto& call : recorder.calls()) {
            if (call.starts_with("show") || call.starts_with("dismiss") || call.starts_with("data") ||
                call.starts_with("expected") || call.starts_with("extraction") || call.starts_with("start"))
                shown.push_back(call);
        }
        return shown;
    }
    // The update a silent check staged beside the installed app.
    fs::path stagedApp() const {
        for (const auto& entry : fs::directory_iterator(installed.parent_path())) {
            if (entry.path().filename().string().starts_with(".Tool.app.sparkle-") && entry.is_directory())
                return entry.path() / "work" / "Tool.app";
        }
        return {};
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(installed.parent_path())) {
            const auto name = entry.path().filename().string();
            if (name != "Tool.app") names.push_back(name);
        }
        return names;
    }

    struct Timer {
        Time due;
        std::function<void()> work;
        std::shared_ptr<bool> off;
    };

    support::TempDir dir;
    const fs::path installed = dir.path() / "Applications" / "Tool.app";
    support::EdKeys keys;
    Recorder recorder;
    Driver driver;
    Delegate delegate;
    std::map<std::string, std::string> feeds;
    std::map<std::string, std::string> downloads;
    platform::SerialQueue main;
    Time now = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
    std::vector<Timer> timers;
    std::shared_ptr<platform::Defaults> defaults =
        std::make_shared<platform::Defaults>(dir.path() / "defaults");
    std::vector<std::function<void(std::function<void()>)>> atQuit;
    // How the updater reads seals: the real reading unless a test holds it.
    std::function<std::optional<platform::SUCodeSigner>(const fs::path&)> validSigner =
        platform::SUUpdateValidator::sealSigner;
    // How the app's folder is read, and what the start removes beside it: the real ones unless a test
    // holds them.
    std::shared_ptr<const platform::PlaceReader> places = SPUUpdater::Env{}.places;
    std::function<void(const fs::path&)> removeLeftovers;
    // Each worker holds its updater's environment, and with it a lease, until it returns.
    support::Leases leases;

    // Runs the work kept for the application's end and waits until it is done, as the application
    // does.
    void quit() {
        ASSERT_EQ(atQuit.size(), 1u);
        // Shared, so that the promise outlives a done() that returns after this wait.
        const auto done = std::make_shared<std::promise<void>>();
        atQuit.front()([done] { done->set_value(); });
        done->get_future().wait();
    }
};

// Whether a check starts shows at once: the updater takes its check time and can check no more.
// Once it has ended, the next one is an interval away, whatever the kept time or the clock said.
TEST_F(ScheduledChecks, ACheckStartsWhenTheIntervalSinceTheKeptLastCheckHasPassed) {
    // A check that finds an update waits for the main thread, which runs only when the test says:
    // one that failed at once could end, and allow checks again, before the test looks.
    publish();
    const Time newYear = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
    const struct {
        const char* name;
        bool launchedBefore;
        std::optional<std::string> lastCheck;
        std::optional<std::int64_t> interval;
        std::chrono::milliseconds due;
        std::optional<Time> clock{};  // none: new year 2026
    } cases[] = {
        {"first launch: a day after it", false, {}, {}, 24h},
        {"never checked: a short while after launch", true, {}, {}, SPUUpdater::launchDelay},
        {"checked an hour ago: a day after that", true, "2025-12-31T23:00:00Z", {}, 23h},
        {"checked two days ago: a short while after launch",
         true,
         "2025-12-30T00:00:00Z",
         {},
         SPUUpdater::launchDelay},
        {"an interval of its own", true, "2025-12-31T23:00:00Z", 7'200, 1h},
        {"an interval below an hour counts as an hour", true, "2025-12-31T23:30:00Z", 60, 30min},
        {"an interval above a year counts as a year", true, "2025-12-31T23:00:00Z",
         std::numeric_limits<std::int64_t>::max(), 24h * 365 - 1h},
        {"checked in the year 3000: as just now", true, "3000-01-01T00:00:00Z", {}, 24h},
        {"checked in the year 1000: as never checked",
         true,
         "1000-01-01T00:00:00Z",
         {},
         SPUUpdater::launchDelay},
        {"a clock before 1970, whose check time reads back as none",
         true,
         {},
         {},
         SPUUpdater::launchDelay,
         std::chrono::sys_days{std::chrono::year{1960} / 1 / 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        defaults->removeDomain(domain);
        if (c.launchedBefore) launchedBefore();
        if (c.lastCheck) defaults->set(domain, "SULastCheckTime", *c.lastCheck);
        platform::PropertyList::Dictionary extra{{"SUEnableAutomaticChecks", {true}}};
        if (c.interval) extra["SUScheduledCheckInterval"] = {*c.interval};
        install(extra);
        now = c.clock.value_or(newYear);
        const auto updater = launch();
        advance(c.due - 1s);
        EXPECT_TRUE(updater->canCheckForUpdates());
        const auto kept = lastCheck();
        advance(1s);
        EXPECT_FALSE(updater->canCheckForUpdates());
        EXPECT_NE(lastCheck(), kept);
        ASSERT_TRUE(cyclesEnded(1));
        advance(1s);
        EXPECT_TRUE(updater->canCheckForUpdates()) << "one check, not one after another";
    }
}

TEST_F(ScheduledChecks, TheKeptTimeHoldsAcrossARestartAndTheUsersCheckMovesItOn) {
    feeds[scheduleFeedURL] = feedOf({});
    launchedBefore();
    {
        const auto updater = launch();
        advance(SPUUpdater::launchDelay);
        ASSERT_TRUE(cyclesEnded(1));
        EXPECT_EQ(lastCheck(), "2026-01-01T00:00:15Z");
    }
    now += 1h;
    const auto updater = launch();
    advance(SPUUpdater::launchDelay);
    EXPECT_TRUE(updater->canCheckForUpdates()) << "a restart does not check before the day has passed";

    advance(2h);
    updater->checkForUpdates();
    ASSERT_TRUE(cyclesEnded(2));
    EXPECT_EQ(lastCheck(), "2026-01-01T03:00:30Z");
    advance(23h);
    EXPECT_TRUE(updater->canCheckForUpdates()) << "the day counts from the user's check";
    advance(1h);
    EXPECT_FALSE(updater->canCheckForUpdates());
    ASSERT_TRUE(cyclesEnded(3));
}

// A kept check in the future (the clock was once ahead) becomes the time it was read, so a host
// that never runs a whole day at a stretch is still due a day after that.
TEST_F(ScheduledChecks, AKeptCheckInTheFutureBecomesTheTimeItWasRead) {
    feeds[scheduleFeedURL] = feedOf({});
    launchedBefore();
    defaults->set(domain, "SULastCheckTime", "3000-01-01T00:00:00Z");
    {
        const auto updater = launch();
        EXPECT_EQ(lastCheck(), "2026-01-01T00:00:00Z");
        advance(12h);
        EXPECT_TRUE(updater->canCheckForUpdates());
    }
    now += 12h;
    const auto updater = launch();
    advance(SPUUpdater::launchDelay);
    EXPECT_FALSE(updater->canCheckForUpdates()) << "a day after the first launch read it, the check is due";
    ASSERT_TRUE(cyclesEnded(1));
}

// A laptop asleep 16 hours a day still checks once a day, a short while after it wakes.
TEST_F(ScheduledChecks, TheCheckComesDueByTheWallClockThroughSleep) {
    feeds[scheduleFeedURL] = feedOf({});
    launchedBefore();
    defaults->set(domain, "SULastCheckTime", "2026-01-01T00:00:00Z");
    const auto updater = launch();
    for (long day = 1; day <= 3; ++day) {
        SCOPED_TRACE(day);
        advance(8h);
        sleep(16h);
        EXPECT_TRUE(updater->canCheckForUpdates()) << "nothing runs while it sleeps";
        advance(SPUUpdater::wallClockPoll);
        EXPECT_FALSE(updater->canCheckForUpdates()) << "due a day after the last check";
        ASSERT_TRUE(cyclesEnded(day));
    }
}

TEST_F(ScheduledChecks, AScheduledCheckTellsOnlyTheLogUnlessItFindsAnUpdate) {
    enum class Feed { offline, empty, update, badlySigned };
    // The archive's bytes are its sample's path, so their length is that of the path.
    const auto length = std::to_string((dir.path() / "samples" / "Tool.app").string().size());
    const struct {
        const char* name;
        Feed feed;
        SPUUserUpdateChoice choice;
        Calls expect;
        Calls shown;
        const char* logged;
    } cases[] = {
        {"the feed fails",
         Feed::offline,
         SPUUserUpdateChoice::dismiss,
         {"didAbortWithError 2001", "didFinishUpdateCycle 1 2001"},
         {},
         "failed"},
        {"nothing newer",
         Feed::empty,
         SPUUserUpdateChoice::dismiss,
         {"updaterDidNotFindUpdate 1001", "didFinishUpdateCycle 1 1001"},
         {},
         "No newer version"},
        {"an update",
         Feed::update,
         SPUUserUpdateChoice::dismiss,
         {"didFindValidUpdate 2.0", "shouldProceedWithUpdate 2.0", "showUpdateFound 2.0",
          "dismissUpdateInstallation", "didFinishUpdateCycle 1 none"},
         {"showUpdateFound 2.0", "dismissUpdateInstallation"},
         nullptr},
        {"an update the user installs that fails its signature: shown as the user's check shows it",
         Feed::badlySigned,
         SPUUserUpdateChoice::install,
         {"didFindValidUpdate 2.0", "shouldProceedWithUpdate 2.0", "showUpdateFound 2.0",
          "showDownloadInitiated", "expectedContentLength " + length, "dataOfLength " + length,
          "didAbortWithError 3001", "showUpdaterError 3001", "didFinishUpdateCycle 1 3001"},
         {"showUpdateFound 2.0", "showDownloadInitiated", "expectedContentLength " + length,
          "dataOfLength " + length, "showUpdaterError 3001"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        feeds.clear();
        defaults->removeDomain(domain);
        launchedBefore();
        if (c.feed == Feed::empty) feeds[scheduleFeedURL] = feedOf({});
        if (c.feed == Feed::update || c.feed == Feed::badlySigned) publish(c.feed == Feed::update);
        driver.foundChoice = c.choice;
        const auto before = platform::LogStore::shared().entries(domain).size();
        const auto updater = launch();
        advance(SPUUpdater::launchDelay);
        ASSERT_TRUE(cyclesEnded(1));
        EXPECT_EQ(recorder.calls(), c.expect);
        EXPECT_EQ(shown(), c.shown);
        const auto entries = platform::LogStore::shared().entries(domain);
        const auto lines =
            std::count_if(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
                          [](const auto& e) { return e.message.find("scheduled") != std::string::npos; });
        EXPECT_EQ(lines, c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_NE(entries.back().message.find(c.logged), std::string::npos) << entries.back().message;
        }
        EXPECT_EQ(installedMarker(), "old");
    }
}

TEST_F(ScheduledChecks, WithoutTheHostsWordTheUserIsAskedOnceOnTheSecondLaunch) {
    install({});
    feeds[scheduleFeedURL] = feedOf({});
    driver.permission = true;
    {
        const auto first = launch();
        advance(48h);
        EXPECT_TRUE(recorder.calls().empty()) << "the first launch neither asks nor checks";
    }
    {
        const auto second = launch();
        advance(SPUUpdater::launchDelay);
        ASSERT_TRUE(cyclesEnded(1)) << "an answer of yes checks at once";
        EXPECT_EQ(recorder.calls().front(), "showUpdatePermissionRequest");
        EXPECT_EQ(defaults->boolean(domain, "SUEnableAutomaticChecks"), true);
    }
    const auto third = launch();
    advance(48h);
    ASSERT_TRUE(cyclesEnded(2));
    const auto calls = recorder.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showUpdatePermissionRequest"), 1);

    defaults->set(domain, "SUEnableAutomaticChecks", false);
    const auto refused = launch();
    advance(48h);
    EXPECT_TRUE(refused->canCheckForUpdates()) << "an answer of no never checks";
}

// A driver that drops the permission reply (the question was closed) has given no answer.
TEST_F(ScheduledChecks, AQuestionClosedWithoutAnAnswerComesAgainAtTheNextLaunch) {
    install({});
    launchedBefore();
    for (int run = 0; run < 2; ++run) {
        const auto updater = launch();
        advance(48h);
        EXPECT_TRUE(updater->canCheckForUpdates());
    }
    EXPECT_EQ(recorder.calls(), (Calls{"showUpdatePermissionRequest", "showUpdatePermissionRequest"}));
    EXPECT_EQ(defaults->boolean(domain, "SUEnableAutomaticChecks"), std::nullopt);
}

TEST_F(ScheduledChecks, AnAutomaticUpdateInstallsSilentlyAsTheAppQuits) {
    for (const bool signedRight : {true, false}) {
        SCOPED_TRACE(signedRight ? "signed" : "improperly signed");
        recorder.clear();
        atQuit.clear();
        defaults->removeDomain(domain);
        launchedBefore();
        defaults->set(domain, "SUAutomaticallyUpdate", true);
        install({{"SUEnableAutomaticChecks", {true}}});
        publish(signedRight);
        const auto updater = launch();
        advance(SPUUpdater::launchDelay);
        ASSERT_TRUE(cyclesEnded(1));
        EXPECT_EQ(shown(), Calls{});
        EXPECT_EQ(recorder.calls().back(),
                  signedRight ? "didFinishUpdateCycle 1 none" : "didFinishUpdateCycle 1 3001");
        EXPECT_EQ(installedMarker(), "old") << "nothing changes while the app runs";
        quit();
        EXPECT_EQ(installedMarker(), signedRight ? "new 2" : "old");
        EXPECT_EQ(versionOf(installed), signedRight ? "2" : "1.0");
        // The old copy goes once the application has heard.
        EXPECT_TRUE(support::eventually([&] { return leftovers().empty(); }));
    }
}

// The staged update is checked and flushed to disk as it is staged; the quit has only the exchange
// left to do, off the main thread, and reads no seal: a large bundle on a slow disk still goes in
// place within the application's bounded end. Until the application has heard that it is done,
// neither the user nor the schedule starts a check.
TEST_F(ScheduledChecks, TheQuitOnlyPutsInPlaceWhatWasCheckedAsItWasStaged) {
    const support::TestSigning signing(dir.path() / "pki", "TEAMSEAL1");
    signing.install();
    launchedBefore();
    defaults->set(domain, "SUAutomaticallyUpdate", true);
    install({{"SUEnableAutomaticChecks", {true}}});
    platform::sealBundle(installed, domain, {}, signing.developerID());
    publish();
    platform::sealBundle(dir.path() / "samples" / "Tool.app", domain, {}, signing.developerID());
    std::atomic<int> sealsRead = 0;
    validSigner = [&](const fs::path& app) {
        ++sealsRead;
        return platform::SUUpdateValidator::sealSigner(app);
    };
    const auto updater = launch();
    advance(SPUUpdater::launchDelay);
    ASSERT_TRUE(cyclesEnded(1));
    ASSERT_EQ(recorder.calls().back(), "didFinishUpdateCycle 1 none");
    EXPECT_GT(sealsRead, 0) << "checked as it was staged";
    const auto readWhileStaging = sealsRead.load();

    const auto mainThread = std::this_thread::get_id();
    std::latch heard(1);
    const auto done = std::make_shared<std::promise<std::thread::id>>();
    auto ended = done->get_future();
    ASSERT_EQ(atQuit.size(), 1u);
    atQuit.front()([done, &heard] {
        done->set_value(std::this_thread::get_id());
        heard.wait();
    });
    ASSERT_EQ(ended.wait_for(20s), std::future_status::ready);
    EXPECT_NE(ended.get(), mainThread);
    EXPECT_EQ(installedMarker(), "new 2");
    EXPECT_EQ(sealsRead, readWhileStaging) << "no seal is read as the app quits";
    const auto checked = lastCheck();
    updater->checkForUpdates();
    advance(std::chrono::days(2));
    EXPECT_TRUE(updater->canCheckForUpdates());
    EXPECT_EQ(lastCheck(), checked);
    heard.count_down();
    EXPECT_TRUE(support::eventually([&] { return leftovers().empty(); })) << "the old copy goes after";
}

// The start's removal of what an interrupted update left runs past the place layer's bound (a staged
// bundle of many files): a check meanwhile says the folder does not answer, and once it has ended the
// folder answers, and every check afterwards reads it.
TEST_F(ScheduledChecks, AStartsTidyPastItsBoundFailsNoCheckAfterIt) {
    feeds[scheduleFeedURL] = feedOf({});
    constexpr auto bound = 1s;
    places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(), bound);
    support::HangingWork tidy;
    removeLeftovers = [work = tidy.work()](const fs::path&) { work(); };
    const auto updater = launch();
    ASSERT_TRUE(support::eventually([&] { return tidy.started() == 1; }));
    // Held a bound after it was seen to run, so past its bound for certain.
    std::this_thread::sleep_for(bound + 100ms);
    updater->checkForUpdateInformation();
    ASSERT_TRUE(cyclesEnded(1));
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 2 5") << "the folder does not answer";

    tidy.release();
    // The folder's mark lifts as the removal ends.
    ASSERT_TRUE(support::eventually([&] { return places->answers(installed); }));
    for (long check = 2; check <= 3; ++check) {
        SCOPED_TRACE(check);
        updater->checkForUpdateInformation();
        ASSERT_TRUE(cyclesEnded(check));
        EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 2 1001") << "nothing newer, read in full";
    }
    EXPECT_EQ(tidy.started(), 1);
}

// A check the user cancels while the start's removal still runs leaves the wait for it to the next
// check, which reads the app's folder only once the removal has ended.
TEST_F(ScheduledChecks, ACheckCancelledDuringTheStartsTidyLeavesItsWaitToTheNext) {
    feeds[scheduleFeedURL] = feedOf({});
    places = std::make_shared<platform::PlaceReader>(platform::PlaceReader::disk(), 20s);
    support::HangingWork tidy;
    removeLeftovers = [work = tidy.work()](const fs::path&) { work(); };
    const auto updater = launch();
    ASSERT_TRUE(support::eventually([&] { return tidy.started() == 1; }));
    updater->checkForUpdates();
    ASSERT_TRUE(support::eventually([&] {
        advance(0ms);
        return static_cast<bool>(driver.kept);
    }));
    driver.kept();
    ASSERT_TRUE(cyclesEnded(1));

    updater->checkForUpdateInformation();
    for (const auto until = std::chrono::steady_clock::now() + 300ms;
         std::chrono::steady_clock::now() < until;) {
        advance(0ms);
        std::this_thread::sleep_for(1ms);
    }
    const auto calls = recorder.calls();
    EXPECT_EQ(
        std::ranges::count_if(calls, [](const auto& c) { return c.starts_with("didFinishUpdateCycle"); }), 1)
        << "it waits for the removal";
    tidy.release();
    ASSERT_TRUE(cyclesEnded(2));
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 2 1001") << "nothing newer, read in full";
}

}  // namespace
