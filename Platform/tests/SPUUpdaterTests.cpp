/*
 * Runs whole update cycles against a sample app in a temporary folder and judges them by the
 * recorded order of calls, the marker text inside the installed app and the files left beside it.
 * The fixture makes signed offers and builds an environment whose fetch, download and extract
 * steps read in-memory maps. A check starts a worker that goes through those steps and reports to
 * a driver and a delegate; both write to a recorder, which the tests wait on before they look at
 * results. Tests change one input, hold one step or end the updater midway. A worker can outlast
 * its updater, so whatever it refers to must live until leases.ended() has returned.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <latch>
#include <limits>
#include <mutex>

#include "Platform/Executors/SerialQueue.h"
#include "Platform/Sparkle/SPUStandardUpdaterController.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "tests/support/EdKeys.h"
#include "tests/support/Files.h"
#include "tests/support/Leases.h"
#include "tests/support/SparkleRecorder.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace support::samples;
using namespace support::sparkle;
// Used in two roles that must agree: the SUFeedURL written into the sample app, and the key under
// which tests put the feed text in `feeds`.
const std::string feedURL = "https://updates.example.com/tool/feed.xml";

// The installed app, its feed and downloads served from memory, and an extractor that "expands" an
// archive by copying the sample app whose folder the archive names.
class SPUUpdaterCycle : public ::testing::Test {
public:
    // The installed app is build 1.0 with the marker "old", so an offer must be above 1.0 to count
    // as newer. Its public key comes from `keys`, the same pair that publish() signs with.
    SPUUpdaterCycle() : driver(recorder), delegate(recorder) {
        fs::create_directories(apps);
        makeApp(installed,
                {{"CFBundleIdentifier", "com.example.tool"},
                 {"CFBundleVersion", "1.0"},
                 {"SUFeedURL", feedURL},
                 {"SUPublicEDKey", keys.publicKeyBase64()}},
                "old");
    }

    // A sample new version and the signed archive that names it, served at `url`.
    Offer publish(const std::string& version, const std::string& url,
                  const std::map<std::string, std::string>& info = {}) {
        // The folder depends on the version alone, so publishing the same version again writes to
        // the same sample app.
        const auto sample = dir.path() / "samples" / version / "Tool.app";
        std::map<std::string, std::string> plist{{"CFBundleIdentifier", "com.example.tool"},
                                                 {"CFBundleVersion", version}};
        // Entries in `info` replace the defaults above, which lets a test publish a correctly
        // signed archive holding a bundle with, say, another identifier.
        for (const auto& [key, value] : info) plist[key] = value;
        makeApp(sample, plist, "new " + version);
        // The archive is the sample's path padded with spaces to exactly 2500 bytes, a length that
        // gives two full pieces and a short one when served by the thousand. The path itself must
        // not be longer than 2500, since the subtraction is unsigned.
        const auto archive = sample.string() + std::string(2500 - sample.string().size(), ' ');
        downloads[url] = archive;
        // The second field is the display version, so build "2" appears as "2.0" in the recorded
        // calls. The signature covers the padded bytes as served, and the declared length is their
        // 2500.
        return {version, version + ".0", url, keys.signBase64(archive), archive.size()};
    }

    // A worker may end after its updater; none may outlive the test's folders and fakes.
    void TearDown() override { EXPECT_TRUE(leases.ended()); }

    // Copies `mainThread` at the time of the call, while the lambdas reach the maps and hooks
    // through `this` and see later changes. An executor must therefore be set before env() runs,
    // but feeds, downloads and hooks can still be changed afterwards.
    SPUUpdater::Env env() {
        SPUUpdater::Env env;
        // `lent` is not read in the body: capturing it ties the lease to the lifetime of this
        // function object, and so to the environment that holds it.
        env.fetch = [this, lent = leases.lend()](const platform::Url& url, std::uint64_t, std::stop_token) {
            // An address with no entry acts as a lost connection, so a test gets an unreachable
            // feed simply by leaving the map empty.
            const auto found = feeds.find(url.absoluteString());
            if (found == feeds.end())
                throw SUError::url(SUError::notConnectedToInternet,
                                   "The Internet connection appears to be offline.");
            return found->second;
        };
        env.download = [this](const platform::Url& url, std::uint64_t maxBody,
                              const SPUUpdater::Env::Sink& sink, std::stop_token stop) {
            const auto found = downloads.find(url.absoluteString());
            if (found == downloads.end()) throw SUError::url(SUError::badServerResponse, "Status 404.");
            const auto& body = found->second;
            // Serves the body in steps of 1000: a 2500-byte archive goes out from offsets 0, 1000
            // and 2000 as 1000, 1000 and 500 bytes.
            for (std::size_t at = 0; at < body.size(); at += 1000) {
                // Holds before the first piece is handed over, so no data has been reported yet.
                // The promise can be set only once, so a test may let just one download reach this
                // point while the flag is on.
                if (holdDownload) {
                    downloadHeld.set_value();
                    std::mutex mutex;
                    std::unique_lock lock(mutex);
                    // The predicate is false for good, so the wait can end only through a stop
                    // request, and the check below then throws instead of serving data.
                    std::condition_variable_any().wait(lock, stop, [] { return false; });
                }
                if (stop.stop_requested()) throw SUError::url(SUError::cancelled, "cancelled");
                // Counts a full 1000 bytes even for a short last piece. For a 2500-byte body the
                // limit must be at least 3000: with 2900, the step at offset 2000 would throw. The
                // test comes before the sink, so nothing beyond the limit is handed over.
                if (at + 1000 > maxBody) throw SUError::url(SUError::dataLengthExceedsMaximum, "Too large.");
                // The first argument is the size of the whole body, not of this piece; substr cuts
                // the last piece down to what remains.
                sink(body.size(), std::string_view(body).substr(at, 1000));
            }
        };
        env.extract = [this](const fs::path& archive, platform::SUArchiveKind, const fs::path& work,
                             std::stop_token stop) {
            // The hook runs before the stop check, so one that waits for a stop request, or causes
            // one, makes this extraction throw before it copies anything.
            if (onExtract) onExtract(stop);
            if (stop.stop_requested()) throw std::runtime_error("extraction stopped");
            auto source = support::read(archive);
            // Takes the padding off again, which leaves the path of the sample app. Spaces added
            // to the end of an archive therefore do not change what it expands to.
            source.erase(source.find_last_not_of(' ') + 1);
            fs::create_directories(work);
            // Copies the bundle under its own name, Tool.app, into the work folder and returns
            // that path, as an extractor would return the app it unpacked.
            fs::copy(source, work / fs::path(source).filename(), fs::copy_options::recursive);
            return work / fs::path(source).filename();
        };
        env.relaunch = [this](const fs::path&) { recorder.add("relaunch"); };  // never for another app
        env.mainThread = mainThread;
        return env;
    }

    // Starts an updater on the fixture's own driver and delegate. Tests that compare several runs
    // build theirs by hand with local recorders, so that calls from one run do not mix with those
    // of another.
    std::unique_ptr<SPUUpdater> started() {
        auto updater =
            std::make_unique<SPUUpdater>(platform::Bundle::open(installed).value(),
                                         platform::Bundle::open(installed).value(), driver, &delegate, env());
        EXPECT_EQ(updater->startUpdater(), std::nullopt);
        return updater;
    }

    // The names beside the installed app other than the app; the lock file goes with the update.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(apps)) {
            const auto name = entry.path().filename().string();
            if (name != "Tool.app") names.push_back(name);
        }
        return names;
    }
    // Tells which build is in place: "old" for the app made by the constructor, "new 2" once
    // version 2 has been swapped in.
    std::string installedMarker() const { return support::read(installed / "Contents" / "MacOS" / "App"); }

    // Declaration order matters from here on: `apps` and `installed` are derived from `dir`, and
    // `driver` and `delegate` are constructed on `recorder`, so each must come after what it uses.
    support::TempDir dir;
    const fs::path apps = dir.path() / "Applications";
    const fs::path installed = apps / "Tool.app";
    support::EdKeys keys;
    Recorder recorder;
    Driver driver;
    Delegate delegate;
    std::map<std::string, std::string> feeds;
    // Keyed by address like `feeds`, but an address with no entry answers as a bad server response
    // rather than a lost connection.
    std::map<std::string, std::string> downloads;
    bool holdDownload = false;
    // Set by the worker when it reaches the hold, so a test that waits on it knows the cycle is
    // inside its download.
    std::promise<void> downloadHeld;
    // Called on each extraction when set. A hook that refers to a test's locals must be cleared,
    // or its worker must have ended, before those locals go.
    std::function<void(std::stop_token)> onExtract;
    platform::Executor mainThread;
    // Each worker holds its updater's environment, and with it a lease, until it returns.
    support::Leases leases;
};

const std::string zipURL = "https://cdn.example.com/Tool-2.zip";

TEST_F(SPUUpdaterCycle, StartNeedsAnIdentifierAnHttpsFeedAndAKey) {
    const auto key = keys.publicKeyBase64();
    // An empty `code` means the start must succeed. The two rows with a delegate feed show its
    // precedence: it fills in for an absent plist entry, and a plain http one is refused even
    // though the plist holds a good https address. The short key is well-formed Base64 but too few
    // bytes.
    const struct {
        const char* name;
        std::map<std::string, std::string> info;
        std::optional<std::string> delegateFeed;
        std::optional<std::int64_t> code;
    } cases[] = {
        {"complete", {{"CFBundleIdentifier", "a"}, {"SUFeedURL", feedURL}, {"SUPublicEDKey", key}}, {}, {}},
        {"no identifier",
         {{"SUFeedURL", feedURL}, {"SUPublicEDKey", key}},
         {},
         SUError::invalidHostBundleIdentifier},
        {"no feed", {{"CFBundleIdentifier", "a"}, {"SUPublicEDKey", key}}, {}, SUError::invalidFeedURL},
        {"the delegate's feed", {{"CFBundleIdentifier", "a"}, {"SUPublicEDKey", key}}, feedURL, {}},
        {"plain http feed",
         {{"CFBundleIdentifier", "a"},
          {"SUFeedURL", "http://updates.example.com/f.xml"},
          {"SUPublicEDKey", key}},
         {},
         SUError::insecureFeedURL},
        {"the delegate's plain http feed",
         {{"CFBundleIdentifier", "a"}, {"SUFeedURL", feedURL}, {"SUPublicEDKey", key}},
         "http://updates.example.com/f.xml",
         SUError::insecureFeedURL},
        {"no key", {{"CFBundleIdentifier", "a"}, {"SUFeedURL", feedURL}}, {}, SUError::noPublicKey},
        {"short key",
         {{"CFBundleIdentifier", "a"}, {"SUFeedURL", feedURL}, {"SUPublicEDKey", "AAAA"}},
         {},
         SUError::noPublicKey},
        {"key not Base64",
         {{"CFBundleIdentifier", "a"}, {"SUFeedURL", feedURL}, {"SUPublicEDKey", "PLACEHOLDER"}},
         {},
         SUError::noPublicKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = dir.path() / c.name / "A.app";
        makeApp(app, c.info);
        // The delegate is shared by all rows, so its feed is assigned every time; an empty value
        // also clears the one left by the row before.
        delegate.feed = c.delegateFeed;
        SPUUpdater updater(platform::Bundle::open(app).value(), platform::Bundle::open(app).value(), driver,
                           &delegate, env());
        const auto error = updater.startUpdater();
        EXPECT_EQ(error ? std::optional(error->code()) : std::nullopt, c.code);
        // Checks are possible exactly when the start succeeded, so a refused start must leave the
        // updater unable to check.
        EXPECT_EQ(updater.canCheckForUpdates(), !c.code);
    }
}

TEST_F(SPUUpdaterCycle, InformationCycleReportsWithoutTheDriver) {
    const auto offer = publish("2", zipURL);
    // The expected lists hold delegate calls only, since an information check shows the user
    // nothing. In "didFinishUpdateCycle 2 1001" the first number is the kind of check, 2 here and
    // 0 for a user's check, and the second is the error code or "none". "Nothing newer" offers 1.0
    // and 0.9 to an installed 1.0, so an equal build must not count as an update.
    const struct {
        const char* name;
        std::optional<std::string> feed;
        Calls expect;
    } cases[] = {
        {"found", feedOf({offer}), {"didFindValidUpdate 2.0", "didFinishUpdateCycle 2 none"}},
        {"nothing newer",
         feedOf({{"1.0", "1.0", zipURL, {}, 0}, {"0.9", "0.9", zipURL, {}, 0}}),
         {"updaterDidNotFindUpdate 1001", "didFinishUpdateCycle 2 1001"}},
        {"feed unreachable", std::nullopt, {"didAbortWithError 2001", "didFinishUpdateCycle 2 2001"}},
        {"feed unreadable", "<html/>", {"didAbortWithError 1000", "didFinishUpdateCycle 2 1000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feeds.clear();
        // With no feed in the row the map stays empty, and the fetch fails as if offline.
        if (c.feed) feeds[feedURL] = *c.feed;
        // The recorder, driver and delegate are declared before the updater, so they are destroyed
        // after it.
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        SPUUpdater updater(platform::Bundle::open(installed).value(),
                           platform::Bundle::open(installed).value(), localDriver, &localDelegate, env());
        ASSERT_EQ(updater.startUpdater(), std::nullopt);
        updater.checkForUpdateInformation();
        ASSERT_TRUE(local.waitForCycleEnd());
        EXPECT_EQ(local.calls(), c.expect);
        EXPECT_EQ(installedMarker(), "old");
        updater.checkForUpdateInformation();  // a second cycle runs once the first has ended
        // The count covers all ends since this recorder was made, so 2 means one more after the
        // first. The exact comparison of calls had to come before the second check, which adds to
        // the list.
        ASSERT_TRUE(local.waitForCycleEnd(2));
        // Compares text, not pointers. The transport's own error must survive inside the updater's
        // error, and its wording must reach the message.
        if (c.name == std::string("feed unreachable")) {
            ASSERT_TRUE(localDelegate.lastError);
            ASSERT_TRUE(localDelegate.lastError->underlying());
            EXPECT_EQ(localDelegate.lastError->underlying()->domain(), SUError::urlDomain);
            EXPECT_NE(localDelegate.lastError->message().find("offline"), std::string::npos);
        }
    }
}

// Through a main thread of its own as well, so the order cannot come from running inline.
TEST_F(SPUUpdaterCycle, UpdateCycleInstallsAndReportsBeforeItEnds) {
    // Both offers are newer than the installed 1.0, so the updater has to choose the higher one,
    // not merely a newer one.
    feeds[feedURL] = feedOf({publish("1.5", "https://cdn.example.com/Tool-1.5.zip"), publish("2", zipURL)});
    platform::SerialQueue main(platform::SerialQueue::Runs::onOwnThread);
    // Has to be set before started(), which takes its copy of the executor through env().
    mainThread = main.executor();
    auto updater = started();
    std::vector<bool> canCheck;
    updater->onCanCheckForUpdatesChange([&](bool value) { canCheck.push_back(value); });
    main.enqueue([&] { updater->checkForUpdates(); });
    ASSERT_TRUE(recorder.waitForCycleEnd());
    // The wait returns once the end has been recorded, which says nothing about main-thread work
    // queued after it, so the queue is drained before the results are read.
    main.drain();

    // The data calls add up to the announced length, 1000 + 1000 + 500 = 2500. The dismissal comes
    // before the end report, which is last and carries no error.
    EXPECT_EQ(recorder.calls(),
              (Calls{"showUserInitiatedUpdateCheck", "didFindValidUpdate 2.0", "shouldProceedWithUpdate 2.0",
                     "showUpdateFound 2.0", "showDownloadInitiated", "expectedContentLength 2500",
                     "dataOfLength 1000", "dataOfLength 1000", "dataOfLength 500", "startExtracting",
                     "extractionProgress 0", "extractionProgress 100", "showReadyToInstallAndRelaunch",
                     "showInstallingUpdate terminated", "showUpdateInstalledAndRelaunched not relaunched",
                     "dismissUpdateInstallation", "didFinishUpdateCycle 0 none"}));
    EXPECT_EQ(installedMarker(), "new 2");
    EXPECT_TRUE(leftovers().empty());
    // `canCheck` is declared after the updater and would be destroyed first, so the updater and
    // its callback are ended by hand before the vector is read and goes out of scope.
    updater.reset();
    // One change to false when the cycle begins and one back to true when it ends. Registering the
    // callback reports nothing by itself, or there would be a third entry.
    EXPECT_EQ(canCheck, (std::vector<bool>{false, true}));
}

TEST_F(SPUUpdaterCycle, DismissedOrDroppedOfferEndsTheCycleWithoutDownloading) {
    feeds[feedURL] = feedOf({publish("2", zipURL)});
    // A driver that lets go of the reply without answering must have the same effect as one that
    // answers "dismiss": the cycle closes with no error instead of waiting for ever.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "reply dropped" : "dismissed");
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        localDriver.foundChoice = SPUUserUpdateChoice::dismiss;
        localDriver.dropFoundReply = drop;
        SPUUpdater updater(platform::Bundle::open(installed).value(),
                           platform::Bundle::open(installed).value(), localDriver, &localDelegate, env());
        ASSERT_EQ(updater.startUpdater(), std::nullopt);
        updater.checkForUpdates();
        ASSERT_TRUE(local.waitForCycleEnd());
        EXPECT_EQ(local.calls(), (Calls{"showUserInitiatedUpdateCheck", "didFindValidUpdate 2.0",
                                        "shouldProceedWithUpdate 2.0", "showUpdateFound 2.0",
                                        "dismissUpdateInstallation", "didFinishUpdateCycle 0 none"}));
        EXPECT_EQ(installedMarker(), "old");
    }
}

// A declared length whose sum with the margin passes 2^64 gets the overall limit, not a wrapped one.
TEST_F(SPUUpdaterCycle, DeclaredLengthNearTheTopOfItsRangeSaturates) {
    auto offer = publish("2", zipURL);
    // Adding the margin back gives 2^64 + 9, which would wrap to 9. With a limit of 9 the very
    // first piece of 1000 bytes would be refused, so the update gets installed only if the sum
    // saturates.
    offer.length = std::numeric_limits<std::uint64_t>::max() - SPUUpdater::downloadMargin + 10;
    feeds[feedURL] = feedOf({offer});
    auto updater = started();
    updater->checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(installedMarker(), "new 2");
}

TEST_F(SPUUpdaterCycle, UpdateCycleWithNothingNewerShowsNotFound) {
    // A feed with no items is still a readable feed, so the result is 1001, nothing found, and not
    // the 1000 of an unreadable one.
    feeds[feedURL] = feedOf({});
    auto updater = started();
    updater->checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls(), (Calls{"showUserInitiatedUpdateCheck", "updaterDidNotFindUpdate 1001",
                                       "showUpdateNotFound 1001", "didFinishUpdateCycle 0 1001"}));
}

// Each attack ends the cycle with an error after the offer, and the installed app stays as it was.
TEST_F(SPUUpdaterCycle, RefusedUpdatesLeaveTheInstalledAppAlone) {
    const support::EdKeys stranger;
    // `make` gets the fixture so that it can alter the served archive or the offer after publish()
    // has signed them. Each row spoils one thing and leaves the rest valid, so the expected code
    // shows which check refused it.
    const struct {
        const char* name;
        std::function<Offer(SPUUpdaterCycle&)> make;
        std::int64_t code;
    } cases[] = {
        {"plain http enclosure",
         [](SPUUpdaterCycle& f) {
             // The archive is served at this address and its signature is good, so the plain http
             // scheme is the only ground for refusal.
             auto offer = f.publish("2", "http://cdn.example.com/Tool-2.zip");
             return offer;
         },
         SUError::download},
        {"no signature",
         [](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             offer.signature.reset();
             return offer;
         },
         SUError::signature},
        {"signature not Base64",
         [](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             offer.signature = "!!!!";
             return offer;
         },
         SUError::signature},
        {"signed by another key",
         [&](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             // A well-formed signature over the right bytes, so it can fail only against the
             // installed app's public key.
             offer.signature = stranger.signBase64(f.downloads[zipURL]);
             return offer;
         },
         SUError::signature},
        {"tampered archive",
         [](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             // Replaces one padding space, so the size still matches the declared 2500 bytes and
             // only the signature can tell the difference.
             f.downloads[zipURL].back() = 'x';
             return offer;
         },
         SUError::signature},
        {"archive larger than declared",
         [](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             // The offer still declares 2500 bytes, so the body passes the declared length plus
             // the margin by 2000 and the transfer is cut off. The cycle must end with a download
             // error, before any signature is judged.
             f.downloads[zipURL] += std::string(SPUUpdater::downloadMargin + 2000, ' ');
             return offer;
         },
         SUError::download},
        {"another app's bundle",
         [](SPUUpdaterCycle& f) {
             // Signed with the right key, so the archive gets as far as being unpacked, and the
             // identifier inside the bundle is what gives it away.
             return f.publish("2", zipURL, {{"CFBundleIdentifier", "com.example.other"}});
         },
         SUError::validation},
        {"bundle of another build than offered",
         [](SPUUpdaterCycle& f) {
             auto offer = f.publish("2", zipURL);
             // The signature covers the archive and not the feed's version, so it still holds; the
             // refusal comes from comparing the offered build 3 with the unpacked build 2.
             offer.version = "3";
             return offer;
         },
         SUError::validation},
        {"installer package",
         [](SPUUpdaterCycle& f) { return f.publish("2", "https://cdn.example.com/Tool-2.pkg"); },
         SUError::unarchiving},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        // make() runs anew for its row here, and the feed must be written after it because it
        // returns the altered offer.
        feeds[feedURL] = feedOf({c.make(*this)});
        SPUUpdater updater(platform::Bundle::open(installed).value(),
                           platform::Bundle::open(installed).value(), localDriver, &localDelegate, env());
        ASSERT_EQ(updater.startUpdater(), std::nullopt);
        updater.checkForUpdates();
        ASSERT_TRUE(local.waitForCycleEnd());
        const auto calls = local.calls();
        const auto code = std::to_string(c.code);
        // The comparison below steps back three places from the end, which is valid only if there
        // are at least three calls.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
                  (Calls{"didAbortWithError " + code, "showUpdaterError " + code,
                         "didFinishUpdateCycle 0 " + code}));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInstallingUpdate terminated"), 0);
        EXPECT_EQ(installedMarker(), "old");
        EXPECT_TRUE(leftovers().empty());
        // A refused transfer must carry its cause as the underlying error, and its message must
        // not claim that the connection is offline, which is the wording of a different failure.
        if (c.code == SUError::download) {
            ASSERT_TRUE(localDelegate.lastError && localDelegate.lastError->underlying());
            EXPECT_EQ(localDelegate.lastError->underlying()->domain(), SUError::urlDomain);
            EXPECT_EQ(localDelegate.lastError->message().find("offline"), std::string::npos);
        }
        // Drops the altered archives so that the next row is served only what it publishes itself.
        downloads.clear();
    }
}

TEST_F(SPUUpdaterCycle, DelegateOfferingAnOlderBuildIsRefusedAsADowngrade) {
    const auto older = publish("0.5", "https://cdn.example.com/Tool-0.5.zip");
    feeds[feedURL] = feedOf({older});
    // Hands back the feed's first item whatever its version, which bypasses the updater's own
    // choice. The refusal with 4006 therefore has to come from a later check against the installed
    // 1.0.
    delegate.best = [](const platform::SUAppcast& appcast) { return appcast.items.front(); };
    auto updater = started();
    updater->checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 0 4006");
    EXPECT_EQ(installedMarker(), "old");
}

TEST_F(SPUUpdaterCycle, SecondUpdateOfTheSameBundleIsAlreadyUnderWay) {
    feeds[feedURL] = feedOf({publish("2", zipURL)});
    holdDownload = true;
    auto first = started();
    first->checkForUpdates();
    // Once the download is held, the first cycle is well under way and stays so until `first` is
    // destroyed, which makes the clash certain rather than a matter of timing.
    downloadHeld.get_future().wait();

    // Affects later downloads only: the first worker has already read the flag, and when stopped
    // it throws before reading it again. Were the second updater to reach a download, it would not
    // hold or set the promise a second time.
    holdDownload = false;
    Recorder other;
    Driver otherDriver(other);
    Delegate otherDelegate(other);
    SPUUpdater second(platform::Bundle::open(installed).value(), platform::Bundle::open(installed).value(),
                      otherDriver, &otherDelegate, env());
    ASSERT_EQ(second.startUpdater(), std::nullopt);
    second.checkForUpdates();
    ASSERT_TRUE(other.waitForCycleEnd());
    EXPECT_EQ(other.calls().back(), "didFinishUpdateCycle 0 4005");
    ASSERT_TRUE(otherDelegate.lastError);
    EXPECT_NE(otherDelegate.lastError->message().find("already"), std::string::npos);

    // Stops the held download. Neither the refused second cycle nor the abandoned first one may
    // have changed the app.
    first.reset();
    EXPECT_EQ(installedMarker(), "old");
}

// With the inline executor the delegate's end report runs on the cycle's own worker; the next
// cycle it starts there does not wait for that worker, which ends by itself.
TEST_F(SPUUpdaterCycle, ADelegateMayStartTheNextCycleFromTheEndOfTheLast) {
    feeds[feedURL] = feedOf({});
    struct Chaining : Delegate {
        using Delegate::Delegate;
        // Counts the cycles still to be started: the end reports see 2, 1 and 0, the first two
        // start another, and the total with the test's own check is three.
        int more = 2;
        void didFinishUpdateCycleForUpdateCheck(SPUUpdater& updater, SPUUpdateCheck kind,
                                                const std::optional<SUError>& error) override {
            // Records the end before starting the next cycle, so the recorder counts the ends in
            // order.
            Delegate::didFinishUpdateCycleForUpdateCheck(updater, kind, error);
            if (more-- > 0) updater.checkForUpdateInformation();
        }
    } chaining(recorder);
    auto updater =
        std::make_unique<SPUUpdater>(platform::Bundle::open(installed).value(),
                                     platform::Bundle::open(installed).value(), driver, &chaining, env());
    ASSERT_EQ(updater->startUpdater(), std::nullopt);
    updater->checkForUpdateInformation();
    ASSERT_TRUE(recorder.waitForCycleEnd(3));
    // No cycle is left to start by now. The updater goes first and the leases are waited for next,
    // because a worker may still be inside `chaining`, which is a local of this test.
    updater.reset();
    ASSERT_TRUE(leases.ended());
    const auto calls = recorder.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "didFinishUpdateCycle 2 1001"), 3);
}

TEST_F(SPUUpdaterCycle, DestroyingTheUpdaterMidDownloadStopsEverything) {
    feeds[feedURL] = feedOf({publish("2", zipURL)});
    holdDownload = true;
    auto updater = started();
    updater->checkForUpdates();
    downloadHeld.get_future().wait();
    EXPECT_FALSE(updater->canCheckForUpdates());
    updater->checkForUpdates();  // while a cycle runs, a user check only brings it forward
    // A stable snapshot: the worker is held before its first piece of data, so it adds no calls
    // between here and the updater's end.
    const auto before = recorder.calls();
    EXPECT_EQ(before.back(), "showUpdateInFocus");

    updater.reset();
    // Waits until the worker is gone before comparing; otherwise a late call could arrive after
    // the check and go unnoticed.
    ASSERT_TRUE(leases.ended());
    // Destroying the updater is silent: the driver gets no dismissal and the delegate no end
    // report.
    EXPECT_EQ(recorder.calls(), before);
    EXPECT_EQ(installedMarker(), "old");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SPUUpdaterCycle, DestroyingTheUpdaterMidExtractionNeverSwaps) {
    feeds[feedURL] = feedOf({publish("2", zipURL)});
    // The hook refers to this local, so the worker must have ended, as leases.ended() confirms
    // below, before the test returns.
    std::promise<void> extracting;
    // An extraction that would never end by itself: only the updater's stop request ends it.
    onExtract = [&](std::stop_token stop) {
        extracting.set_value();
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait(lock, stop, [] { return false; });
    };
    auto updater = started();
    updater->checkForUpdates();
    extracting.get_future().wait();
    // Extraction has begun but not reported its result, so an equal list later shows that no
    // install step followed.
    const auto before = recorder.calls();
    updater.reset();
    ASSERT_TRUE(leases.ended());
    EXPECT_EQ(recorder.calls(), before);
    EXPECT_EQ(installedMarker(), "old");
    EXPECT_TRUE(leftovers().empty());
}

// A worker held where it waits on the app's folder or on a transfer that does not heed its stop
// request, as on a mount that stopped answering: the updater's end returns meanwhile, and the held
// work, let go afterwards, calls nothing and swaps nothing. The end runs on a thread of the test's
// own, so that one that waits fails the test rather than holding it.
TEST_F(SPUUpdaterCycle, TheUpdatersEndNeverWaitsForAHeldWorker) {
    feeds[feedURL] = feedOf({publish("2", zipURL)});
    using Hold = std::function<void()>;
    const struct {
        const char* name;
        // Wraps one function of a ready environment so that it first calls the hold. The function
        // it replaces is captured by copy and does the real work afterwards.
        std::function<void(SPUUpdater::Env&, Hold)> holdIn;
    } cases[] = {
        {"download",
         [](SPUUpdater::Env& env, Hold hold) {
             env.download = [download = env.download, hold](const platform::Url& url, std::uint64_t maxBody,
                                                            const SPUUpdater::Env::Sink& sink,
                                                            std::stop_token) {
                 hold();
                 // Passes an empty stop token, which can never signal a stop. Once let go, the
                 // transfer runs to its end as if nothing had happened, so only the updater's own
                 // handling can discard the result.
                 download(url, maxBody, sink, {});
             };
         }},
        {"extraction",
         [](SPUUpdater::Env& env, Hold hold) {
             env.extract = [extract = env.extract, hold](const fs::path& archive,
                                                         platform::SUArchiveKind kind, const fs::path& work,
                                                         std::stop_token) {
                 hold();
                 // As with the download, the empty token lets the copy go through after the
                 // updater has ended, so the unpacked app must be cleared away and not swapped in.
                 return extract(archive, kind, work, {});
             };
         }},
        {"seal check",
         [](SPUUpdater::Env& env, Hold hold) {
             // The signer returned after the hold names this same team, so a mismatch is not what
             // keeps the app from being swapped.
             env.makerTeam = "TEAM1";
             env.validSigner = [hold](const fs::path&) {
                 hold();
                 return platform::SUCodeSigner{"com.example.tool", "TEAM1", true};
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, since a promise can be set once and a latch cannot be raised again.
        // The held worker refers to both, so it must end before the row does.
        std::promise<void> reached;
        std::latch release(1);
        auto held = env();
        c.holdIn(held, [&] {
            reached.set_value();
            release.wait();
        });
        auto updater = std::make_unique<SPUUpdater>(platform::Bundle::open(installed).value(),
                                                    platform::Bundle::open(installed).value(), driver,
                                                    &delegate, std::move(held));
        ASSERT_EQ(updater->startUpdater(), std::nullopt);
        updater->checkForUpdates();
        reached.get_future().wait();
        const auto before = recorder.calls();

        auto ending = std::async(std::launch::async, [&] { updater.reset(); });
        const bool returned = ending.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // Released before the assertion on purpose. The future from std::async blocks in its
        // destructor until the thread is done, so leaving early with the worker still held would
        // hang the test if the updater does wait.
        release.count_down();
        ASSERT_TRUE(returned) << "the updater's end waited for its worker";
        ASSERT_TRUE(leases.ended());
        EXPECT_EQ(recorder.calls(), before);
        EXPECT_EQ(installedMarker(), "old");
        EXPECT_TRUE(leftovers().empty());
        // The recorder is shared by the rows, so each one starts from an empty list.
        recorder.clear();
    }
}

// The last cycle's worker may still be on its way out when the next check comes: here held in the
// delegate's report of its end, which the inline executor runs on it. The check starts at once.
TEST_F(SPUUpdaterCycle, TheNextCycleNeverWaitsForTheLastWorker) {
    feeds[feedURL] = feedOf({});
    struct Holding : Delegate {
        using Delegate::Delegate;
        // Only the first end report is held; exchange() lets later ones through. It is atomic
        // because the second cycle's worker enters this method while the first is still waiting in
        // it.
        std::atomic<bool> first = true;
        std::promise<void> reached;
        std::latch release{1};
        void didFinishUpdateCycleForUpdateCheck(SPUUpdater& updater, SPUUpdateCheck kind,
                                                const std::optional<SUError>& error) override {
            // The end is recorded before the hold, so the first cycle already counts when the test
            // waits for two.
            Delegate::didFinishUpdateCycleForUpdateCheck(updater, kind, error);
            if (!first.exchange(false)) return;
            reached.set_value();
            release.wait();
        }
    } holding(recorder);
    auto updater =
        std::make_unique<SPUUpdater>(platform::Bundle::open(installed).value(),
                                     platform::Bundle::open(installed).value(), driver, &holding, env());
    ASSERT_EQ(updater->startUpdater(), std::nullopt);
    updater->checkForUpdateInformation();
    holding.reached.get_future().wait();

    // Called from another thread so that a check which did wait for the held worker would block
    // that thread and not the test.
    auto next = std::async(std::launch::async, [&] { updater->checkForUpdateInformation(); });
    const bool ran = recorder.waitForCycleEnd(2);
    // Released before the result is judged, so that both the worker and the call in `next` can
    // finish even when the expectation fails.
    holding.release.count_down();
    EXPECT_TRUE(ran) << "the next cycle waited for the last worker";
    // The call in `next` uses the updater, so it has to return before the updater is destroyed.
    next.wait();
    updater.reset();
    ASSERT_TRUE(leases.ended());
}

TEST_F(SPUUpdaterCycle, DriversCancellationStopsTheDownloadOrTheInstall) {
    // The cancellation is sent from inside the step it should stop, either while data arrives or
    // before the archive is expanded, so the outcome does not depend on timing.
    for (const bool duringExtraction : {false, true}) {
        SCOPED_TRACE(duringExtraction ? "during extraction" : "during download");
        Recorder local;
        Driver localDriver(local);
        Delegate localDelegate(local);
        feeds[feedURL] = feedOf({publish("2", zipURL)});
        if (duringExtraction)
            onExtract = [&](std::stop_token) { localDriver.kept(); };
        else
            localDriver.onData = [&] { localDriver.kept(); };
        SPUUpdater updater(platform::Bundle::open(installed).value(),
                           platform::Bundle::open(installed).value(), localDriver, &localDelegate, env());
        ASSERT_EQ(updater.startUpdater(), std::nullopt);
        updater.checkForUpdates();
        ASSERT_TRUE(local.waitForCycleEnd());
        const auto calls = local.calls();
        // Cancelling is the user's choice and not a failure, so the driver is dismissed and the
        // cycle ends with "none".
        EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
                  (Calls{"dismissUpdateInstallation", "didFinishUpdateCycle 0 none"}));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showReadyToInstallAndRelaunch"), 0);
        EXPECT_EQ(installedMarker(), "old");
        EXPECT_TRUE(leftovers().empty());
        // The hook refers to this round's `localDriver`, which is destroyed at the end of the loop
        // body, so it must not stay in the fixture.
        onExtract = nullptr;
    }
}

TEST_F(SPUUpdaterCycle, StandardControllerStartsAtOnce) {
    feeds[feedURL] = feedOf({});
    // The leading `true` has the controller start its updater during construction, so the result
    // can be read from startError() straight away, with no separate start call.
    platform::SPUStandardUpdaterController controller(true, &delegate, driver, env(),
                                                      platform::Bundle::open(installed).value());
    EXPECT_EQ(controller.startError(), std::nullopt);
    EXPECT_TRUE(controller.updater().canCheckForUpdates());
    controller.checkForUpdates();
    ASSERT_TRUE(recorder.waitForCycleEnd());
    EXPECT_EQ(recorder.calls().back(), "didFinishUpdateCycle 0 1001");
}

}  // namespace
