/*
 * Tests one update session and its driver without a network or a running updater: each test makes
 * a session, calls the delegate or driver methods the framework would call, and reads what the
 * tracker, the pick or the replies then hold. Replies are posted to a manual scheduler, so they
 * arrive only when a test runs the posted work. The same calls are made for probes and for
 * updates, because the kind of session decides the answers and which endings count. Two static
 * mappings then turn an ending into a probe result or an update outcome.
 */
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Porvalis/Updating/SparkleUpdates.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/SparkleRecorder.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

using platform::SPUUserUpdateChoice;
using platform::SUError;
using Ending = UpdateTracker::Ending;
using Session = SparkleUpdates::Session;

// Sets just the two version texts and leaves the other fields at their defaults. The first is the
// build that is compared, the second the text shown to the user.
platform::SUAppcastItem undatedItem(std::string version, std::string display) {
    platform::SUAppcastItem item;
    item.versionString = std::move(version);
    item.displayVersionString = std::move(display);
    return item;
}

// A session with its driver, fed by hand; the updater passed to the delegate calls never starts.
class SessionTest : public ::testing::Test {
protected:
    // With installing false the session is a probe, with true an update. The progress callback
    // captures the fixture, so a session must not outlive the test that made it.
    std::shared_ptr<Session> make(bool installing, std::string current = "1") {
        return std::make_shared<Session>(
            installing, std::move(current),
            [this](const UpdateStatus& status) { progress.push_back(status); }, scheduler, log);
    }

    // Made on first use, since the delegate calls need a reference to an updater but these tests
    // never start it. The sample app is written to the temporary directory first because
    // Bundle::open reads it from disk.
    platform::SPUUpdater& updater() {
        if (!updater_) {
            support::samples::makeApp(dir.path() / "Tool.app", {{"CFBundleIdentifier", "com.example.tool"}});
            const auto bundle = platform::Bundle::open(dir.path() / "Tool.app").value();
            // The one bundle is passed for both bundle arguments, and the environment stays empty,
            // which is enough as long as the updater is not started.
            updater_ = std::make_unique<platform::SPUUpdater>(bundle, bundle, recorder, nullptr,
                                                              platform::SPUUpdater::Env{});
        }
        return *updater_;
    }

    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    std::shared_ptr<const platform::Logger> log =
        std::make_shared<const platform::Logger>("com.quellmark.kestrin.porvalis.tests", "update");
    // Collects the statuses of every session a test makes, so a test that loops over cases has to
    // clear it between them.
    std::vector<UpdateStatus> progress;
    support::TempDir dir;
    support::sparkle::Recorder calls;
    // Holds a reference to calls and so has to be declared after it.
    support::sparkle::Driver recorder{calls};

private:
    // Declared last, so it is destroyed first, while the recorder it was given and the temporary
    // directory still exist.
    std::unique_ptr<platform::SPUUpdater> updater_;
};

// An underlying URL error decides before the outer one: a download error wrapping
// notConnectedToInternet ends as offline, not failed. For an installation error the message
// decides, without regard to case: "ALREADY" gives alreadyUpdating, and the same code without that
// word gives failed.
TEST_F(SessionTest, ErrorsAreClassifiedByDomainUnderlyingCodeAndMessage) {
    // Shared pointers, because an SUError holds its underlying error that way; the cases below
    // wrap these two in a download error.
    const auto urlError =
        std::make_shared<const SUError>(SUError::url(SUError::notConnectedToInternet, "gone"));
    const auto timedOut = std::make_shared<const SUError>(SUError::url(SUError::timedOut, "timed out"));
    const struct {
        const char* name;
        SUError error;
        bool installing;
        Ending expect;
    } cases[] = {
        {"URL domain itself", SUError::url(SUError::notConnectedToInternet, "gone"), false,
         Ending::offline()},
        {"URL domain underneath", SUError::sparkle(SUError::download, "download failed", urlError), false,
         Ending::offline()},
        {"timed out, itself", SUError::url(SUError::timedOut, "timed out"), false, Ending::slow()},
        {"timed out underneath", SUError::sparkle(SUError::download, "download failed", timedOut), false,
         Ending::slow()},
        {"already, in capitals", SUError::sparkle(SUError::installation, "An update is ALREADY under way."),
         true, Ending::alreadyUpdating()},
        {"4005 without the word", SUError::sparkle(SUError::installation, "Could not install."), true,
         Ending::failed()},
        {"no update", SUError::sparkle(SUError::noUpdate, "No newer version."), false, Ending::notFound()},
        {"signature", SUError::sparkle(SUError::signature, "improperly signed"), true, Ending::failed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case, so an ending recorded by one cannot colour the next.
        const auto session = make(c.installing);
        session->didAbortWithError(updater(), c.error);
        EXPECT_EQ(session->tracker().ending(), c.expect);
    }
}

// Of the combinations listed, only an information check in a probe records an ending. The end of
// another kind of cycle must leave the session open, or a probe would be answered by a cycle it
// did not ask for.
TEST_F(SessionTest, OnlyTheEndOfTheExpectedKindOfCycleCounts) {
    using Kind = platform::SPUUpdateCheck;
    const struct {
        bool installing;
        Kind kind;
        bool counts;
    } cases[] = {
        {false, Kind::updates, false},          {false, Kind::updatesInBackground, false},
        {false, Kind::updateInformation, true}, {true, Kind::updatesInBackground, false},
        {true, Kind::updateInformation, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.installing) + " " + std::to_string(static_cast<int>(c.kind)));
        const auto session = make(c.installing);
        // No error is passed, so whatever ending appears comes from the kind of the cycle alone.
        session->didFinishUpdateCycleForUpdateCheck(updater(), c.kind, std::nullopt);
        EXPECT_EQ(session->tracker().ending().has_value(), c.counts);
    }
}

TEST_F(SessionTest, ChoiceFollowsTheAppsRuleAndTheProbeShowsThePicksVersion) {
    // Two items share build 12, so the cases also settle a tie: the first in the feed wins, giving
    // "1.2" and not "1.2 again".
    const platform::SUAppcast appcast{
        {undatedItem("11", "1.1"), undatedItem("12", "1.2"), undatedItem("12", "1.2 again")}};
    const struct {
        const char* current;
        std::optional<std::string> expect;
    } cases[] = {{"11", "1.2"}, {"12", std::nullopt}, {"0", "1.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const auto session = make(false, c.current);
        const auto chosen = session->bestValidUpdateInAppcast(appcast, updater());
        EXPECT_EQ(chosen ? std::optional(chosen->displayVersionString) : std::nullopt, c.expect);
    }

    const platform::SUAppcast offered{{undatedItem("21", "2.1")}};
    const auto session = make(false, "1");
    // Called for its effect: the session remembers its choice, which pick() returns below.
    session->bestValidUpdateInAppcast(offered, updater());
    // The same build is reported with a different text, to show which one reaches the user: the
    // tracker keeps "another text", while the probe result takes "2.1" from the pick.
    session->didFindValidUpdate(updater(), undatedItem("21", "another text"));
    EXPECT_EQ(session->tracker().ending(), Ending::found("another text"));
    EXPECT_EQ(SparkleUpdates::probeResult(session->tracker().ending(), session->pick()),
              ProbeResult::found(UpdateStatus::available("2.1")));
    // Without a pick the text of the ending itself is used.
    EXPECT_EQ(SparkleUpdates::probeResult(Ending::found("3.0"), std::nullopt),
              ProbeResult::found(UpdateStatus::available("3.0")));
}

// A session with no ending counts as not configured for a probe and as failed for an update.
// Installed is the one ending here that makes an update done; a probe reports none for it, since
// nothing is left to offer.
TEST_F(SessionTest, EndingsMapToProbeResultsAndUpdateOutcomes) {
    const struct {
        std::optional<Ending> ending;
        ProbeResult probe;
        UpdateOutcome update;
    } cases[] = {
        {std::nullopt, ProbeResult::notConfigured(), UpdateOutcome::failed},
        {Ending::offline(), ProbeResult::offline(), UpdateOutcome::failed},
        {Ending::slow(), ProbeResult::slow(), UpdateOutcome::failed},
        {Ending::notFound(), ProbeResult::none(), UpdateOutcome::failed},
        {Ending::installed(), ProbeResult::none(), UpdateOutcome::done},
        {Ending::failed(), ProbeResult::none(), UpdateOutcome::failed},
        {Ending::alreadyUpdating(), ProbeResult::none(), UpdateOutcome::alreadyUpdating},
    };
    for (const auto& c : cases) {
        // 99 marks the case without an ending in the trace; the other cases show the index of the
        // variant's alternative.
        SCOPED_TRACE(c.ending ? c.ending->value.index() : 99);
        EXPECT_EQ(SparkleUpdates::probeResult(c.ending, std::nullopt), c.probe);
        EXPECT_EQ(SparkleUpdates::updateOutcome(c.ending), c.update);
    }
}

// An update answers install to both questions and a probe answers dismiss to both, so a probe goes
// through the same driver calls without installing anything.
TEST_F(SessionTest, DriverAnswersFoundAndReadyByTheKindOfSession) {
    for (const bool installing : {false, true}) {
        SCOPED_TRACE(installing ? "update" : "probe");
        const auto session = make(installing);
        std::vector<SPUUserUpdateChoice> replies;
        session->driver().showUpdateFound(undatedItem("2", "2.0"), {},
                                          [&](SPUUserUpdateChoice c) { replies.push_back(c); });
        EXPECT_TRUE(replies.empty()) << "a reply comes a turn after the call";
        // Delivers the first reply before the second question is asked, which keeps the two
        // replies in order.
        scheduler->runPosted();
        session->driver().showReadyToInstallAndRelaunch([&](SPUUserUpdateChoice c) {
            // Checked inside the reply, because the framework may act as soon as it is answered;
            // the status must already say installing by then. This holds for a probe too.
            EXPECT_EQ(session->tracker().status(), UpdateStatus::installing())
                << "installing is recorded first";
            replies.push_back(c);
        });
        scheduler->runPosted();
        const auto expect = installing ? SPUUserUpdateChoice::install : SPUUserUpdateChoice::dismiss;
        EXPECT_EQ(replies, (std::vector{expect, expect}));
    }
}

// The answer starts empty and an empty optional equals no response, so the comparison also proves
// that a reply came.
TEST_F(SessionTest, DriverPermissionIsOnlyAReplyWithBothOff) {
    const auto session = make(false);
    std::optional<platform::SUUpdatePermissionResponse> answer;
    session->driver().showUpdatePermissionRequest(
        [&](platform::SUUpdatePermissionResponse r) { answer = r; });
    scheduler->runPosted();
    EXPECT_EQ(answer, (platform::SUUpdatePermissionResponse{false, false}));
}

// The fraction is the sum of the pieces over the announced length. With 1000 announced, two pieces
// of 500 give 0.5 and 1. With 100 announced, 80 gives 0.8, 150 is capped at 1, and 160 is capped
// again and not reported twice. Without a length, or with length 0, there is nothing to divide by
// and the status stays at 0.
TEST_F(SessionTest, DownloadProgressIsAFractionOfAKnownLengthNeverAboveOne) {
    const struct {
        const char* name;
        std::optional<std::uint64_t> expected;
        std::vector<std::uint64_t> pieces;
        std::vector<UpdateStatus> expect;
    } cases[] = {
        {"no length", std::nullopt, {500, 500}, {UpdateStatus::downloading(0)}},
        {"length 0", 0, {500, 500}, {UpdateStatus::downloading(0)}},
        {"halves",
         1000,
         {500, 500},
         {UpdateStatus::downloading(0), UpdateStatus::downloading(0.5), UpdateStatus::downloading(1)}},
        {"more than announced",
         100,
         {80, 70, 10},
         {UpdateStatus::downloading(0), UpdateStatus::downloading(0.8), UpdateStatus::downloading(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.clear();
        const auto session = make(true);
        auto& driver = session->driver();
        // Reports the first downloading(0), before a length or any data is known; the empty
        // function is the cancellation, which is not used here.
        driver.showDownloadInitiated([] {});
        // Tests whether a length is present, not its value: length 0 is still announced to the
        // driver, no length skips the call.
        if (c.expected) driver.showDownloadDidReceiveExpectedContentLength(*c.expected);
        for (const auto piece : c.pieces) driver.showDownloadDidReceiveDataOfLength(piece);
        EXPECT_EQ(progress, c.expect);
    }
}

// Each case makes one driver call and notes the ending at the moment of acknowledgement, so the
// ending must be recorded before the framework is told to go on.
TEST_F(SessionTest, DriverEndingsAndAcknowledgementsComeOnceAfterTheirEvent) {
    const auto noUpdate = SUError::sparkle(SUError::noUpdate, "No newer version of Tool is available.");
    const struct {
        const char* name;
        bool installing;
        std::function<void(SparkleUpdates::CardDriver&, std::function<void()>)> call;
        std::optional<Ending> expect;
    } cases[] = {
        {"not found with an error", false,
         [&](auto& d, auto ack) { d.showUpdateNotFound(noUpdate, std::move(ack)); }, Ending::notFound()},
        {"updater error", true,
         [](auto& d, auto ack) {
             d.showUpdaterError(SUError::sparkle(SUError::signature, "improperly signed"), std::move(ack));
         },
         Ending::failed()},
        {"installed", true,
         [](auto& d, auto ack) { d.showUpdateInstalledAndRelaunched(false, std::move(ack)); },
         Ending::installed()},
        {"dismissed in an update", true,
         [](auto& d, auto ack) {
             // Dismissing takes no acknowledgement, so the case calls it itself and can share the
             // checks below. An update that is dismissed before another ending counts as failed.
             d.dismissUpdateInstallation();
             ack();
         },
         Ending::failed()},
        {"dismissed in a probe", false,
         [](auto& d, auto ack) {
             // For a probe a dismissal is the normal close of its window calls and leaves no
             // ending.
             d.dismissUpdateInstallation();
             ack();
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = make(c.installing);
        // One entry per acknowledgement: the length shows that it came once, the value what the
        // tracker held at that time.
        std::vector<std::optional<Ending>> seenAtAcknowledgement;
        c.call(session->driver(), [&] { seenAtAcknowledgement.push_back(session->tracker().ending()); });
        scheduler->runPosted();
        // A second turn, so that an acknowledgement posted again during the first would show up as
        // an extra entry.
        scheduler->runPosted();
        EXPECT_EQ(seenAtAcknowledgement, (std::vector<std::optional<Ending>>{c.expect}));
        EXPECT_EQ(session->tracker().ending(), c.expect);
    }
}

// The posted reply must not keep its session alive or outlast it. The test holds the session's
// only reference of its own, drops it while the reply is still queued, and then runs the queue.
TEST_F(SessionTest, AReplyForASessionThatIsGoneIsNeverMade) {
    auto session = make(true);
    int replies = 0;
    session->driver().showUpdateFound(undatedItem("2", "2.0"), {}, [&](SPUUserUpdateChoice) { ++replies; });
    session.reset();
    scheduler->runPosted();
    EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace porvalis
