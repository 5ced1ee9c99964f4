/*
 * Follows install jobs through PorvalisModel: how a batch forms and ends, which banner,
 * announcement, badge and card control each state brings, and how stopping, retrying and quitting
 * fit in. Some tests call install() or primaryAction() and wait with runUntil() for the
 * Installer's reports. Others skip the Installer: ModelAccess::setJob and setBatch put a state in
 * place quietly, and ModelAccess::jobChanged then delivers a report with all its consequences.
 * That difference matters when a test is changed, because a state set quietly ends no batch, sends
 * no badge and rebuilds no card. Timed effects follow the scheduler's clock, which moves by
 * advance().
 */
#include <gmock/gmock.h>

#include <atomic>
#include <latch>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "Porvalis/Model/tests/WaitingDownload.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Recent = GridLogic::Recent;

using test::ids::alpha;
using test::ids::beta;
using test::ids::gamma;
constexpr const char* perch = "com.quellmark.kestrin.perch";  // a menu-bar app

// Ships a catalog of four apps, each with a download, and routes downloads through `downloads`, so
// a started job stays under way until it is stopped or released.
class InstallJobs : public test::ModelTest {
protected:
    InstallJobs() {
        // The order alpha, beta, gamma, perch matters: batches are sorted by it. Every row gets a
        // download.
        shipped = [] {
            auto catalog = test::catalogOf({alpha, beta, gamma});
            catalog.apps.push_back(test::row(perch, true));
            for (auto& row : catalog.apps)
                row.download = PorvalisCatalog::Download{
                    *platform::Url::parse("https://quellmark.example/" + row.name + ".zip"),
                    PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
            return catalog;
        };
        setup.download = downloads.closure();
        fs::create_directories(root());
    }
    // The body runs before the members and the base class are destroyed, so `downloads` is still
    // whole when it lets go of whatever waits in it.
    ~InstallJobs() override { downloads.release(); }

    // An id without a job counts as not busy; find() is used because at() would throw for it.
    static bool isBusy(const PorvalisModel& model, const std::string& id) {
        const auto job = model.jobs().find(id);
        return job != model.jobs().end() && job->second.isBusy();
    }

    test::WaitingDownload downloads;
};

// The Installer gets the rows in catalog order, whatever order the caller gave: its queued
// reports, each delivered in a turn of its own, arrive A before B.
TEST_F(InstallJobs, RowsReachTheInstallerInCatalogOrder) {
    const auto model = makeModel();
    // Given in reverse on purpose, so that keeping the caller's order would show as beta, alpha.
    model->install({beta, alpha});
    EXPECT_THAT(model->batch(), ElementsAre(alpha, beta));
    EXPECT_TRUE(isBusy(*model, alpha) && isBusy(*model, beta)) << "marked before the Installer has them";

    // Forget the model's own marks, so that each report shows as it arrives.
    ModelAccess::setJob(*model, alpha, JobState::cancelled());
    ModelAccess::setJob(*model, beta, JobState::cancelled());
    std::vector<std::vector<std::string>> seen;
    // Takes a snapshot of the queued ids at every change. The order is told by the first one,
    // which holds alpha alone; the second would look the same whichever report had come first.
    QObject::connect(model.get(), &PorvalisModel::cardsChanged, [&] {
        std::vector<std::string> queued;
        for (const auto& [id, state] : model->jobs())
            if (state == JobState::queued()) queued.push_back(id);
        seen.push_back(queued);
    });
    // Being an ASSERT, it also guards the two index accesses below.
    ASSERT_TRUE(runUntil([&] { return seen.size() >= 2; }));
    EXPECT_THAT(seen[0], ElementsAre(alpha));
    EXPECT_THAT(seen[1], ElementsAre(alpha, beta));
}

TEST_F(InstallJobs, AppsJoinABatchWhileAnotherMemberIsBusy) {
    const auto model = makeModel();
    // Alpha has ended but beta still downloads, so the batch is open and gamma joins it at the end
    // instead of starting a new one.
    ModelAccess::setBatch(*model, {alpha, beta});
    ModelAccess::setJob(*model, alpha, JobState::installed(root() / "alpha.app"));
    ModelAccess::setJob(*model, beta, JobState::downloading(0.5));
    model->install({gamma});
    EXPECT_THAT(model->batch(), ElementsAre(alpha, beta, gamma));

    ModelAccess::jobChanged(*model, beta, JobState::installed(root() / "beta.app"));
    EXPECT_THAT(model->batch(), ElementsAre(alpha, beta, gamma)) << "gamma still runs";

    // Nobody else busy: a new batch, the earlier members' results dropped.
    ModelAccess::setJob(*model, gamma, JobState::leftAlone());
    model->install({gamma});
    EXPECT_THAT(model->batch(), ElementsAre(gamma));
    ModelAccess::jobChanged(*model, gamma, JobState::leftAlone());
    // An app left alone counts as done, hence 1. Had alpha and beta stayed in the batch with their
    // installs, the count would be 3.
    EXPECT_EQ(model->recent(), Recent::finished(1, {}, false));
}

TEST_F(InstallJobs, TheBannerOfAnEndedBatch) {
    // Recent::finished takes the number of apps done, the failed ids in order, and whether every
    // failure was for being offline. In the first case alpha installed and beta left alone make 2,
    // and gamma's offline failure alone gives true; in the second a notWritable among the failures
    // gives false. Cancelled jobs are neither done nor failed, so a batch of them gives 0 and an
    // empty list. The menu-bar banner is the one that stays after 6 s.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, JobState>> ends;
        Recent banner;
        bool cleared;  // 6 s later
    } cases[] = {
        {"installed, left alone, offline",
         {{alpha, JobState::installed("/a")},
          {beta, JobState::leftAlone()},
          {gamma, JobState::failed(InstallFailure::offline())}},
         Recent::finished(2, {gamma}, true),
         true},
        {"offline and another failure",
         {{alpha, JobState::failed(InstallFailure::offline())},
          {beta, JobState::failed(InstallFailure::notWritable())}},
         Recent::finished(0, {alpha, beta}, false),
         true},
        {"one menu-bar app",
         {{perch, JobState::installed("/p")}},
         Recent::menuBarInstalled(perch, "perch"),
         false},
        {"all cancelled",
         {{alpha, JobState::cancelled()}, {beta, JobState::cancelled()}},
         Recent::finished(0, {}, false),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = makeModel();
        std::vector<std::string> ids;
        for (const auto& [id, state] : c.ends) {
            ids.push_back(id);
            // All members are made busy before the first one ends; otherwise the batch would be
            // over after its first report and the banner would come too early.
            ModelAccess::setJob(*model, id, JobState::downloading(0));
        }
        ModelAccess::setBatch(*model, ids);
        for (const auto& [id, state] : c.ends) {
            EXPECT_EQ(model->recent(), std::nullopt) << "no banner while a member runs";
            ModelAccess::jobChanged(*model, id, state);
        }
        EXPECT_EQ(model->recent(), c.banner);
        EXPECT_THAT(model->batch(), IsEmpty());
        scheduler->advance(6s);
        EXPECT_EQ(model->recent().has_value(), !c.cleared);
    }
}

// The first banner comes at 0 s and would clear at 6 s; the second comes at 4 s and is due to
// clear at 10 s. At 4 + 5 = 9 s the second must still stand, although the first one's time has
// passed, and at 10 s it goes.
TEST_F(InstallJobs, ASecondBannerGetsItsOwnSixSeconds) {
    const auto model = makeModel();
    ModelAccess::setBatch(*model, {alpha});
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    scheduler->advance(4s);
    ModelAccess::setBatch(*model, {beta});
    ModelAccess::jobChanged(*model, beta, JobState::failed(InstallFailure::offline()));
    scheduler->advance(5s);
    EXPECT_EQ(model->recent(), Recent::finished(0, {beta}, true))
        << "the first banner's clear was called off";
    scheduler->advance(1s);
    EXPECT_EQ(model->recent(), std::nullopt);
}

// Installs and failures are spoken; an app left alone and a cancelled job are not. The unlisted id
// has no catalog row, and its failure stays silent too.
TEST_F(InstallJobs, AnnouncesInstallsAndFailuresAndMarksFreshInstalls) {
    const auto model = makeModel();
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    ModelAccess::jobChanged(*model, beta, JobState::failed(InstallFailure::offline()));
    ModelAccess::jobChanged(*model, gamma, JobState::leftAlone());
    ModelAccess::jobChanged(*model, perch, JobState::cancelled());
    ModelAccess::jobChanged(*model, "com.quellmark.kestrin.unlisted",
                            JobState::failed(InstallFailure::offline()));
    EXPECT_THAT(announcements, ElementsAre("alpha installed", "beta: Couldn't download"));

    // The first mark clears 3 s after it was set. Alpha is installed again at 2 s, which leaves a
    // single mark, and at 3 s that mark is gone although the second install is only 1 s old.
    scheduler->advance(2s);
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    EXPECT_THAT(model->justInstalled(), ElementsAre(alpha));
    scheduler->advance(1s);
    EXPECT_THAT(model->justInstalled(), IsEmpty()) << "the first install's clear takes the second mark too";
}

// From an install's end to the end of the rescan that follows it, the card reads as installed and
// never offers the install again, whatever rebuilds the cards meanwhile; then the copy the rescan
// found, or its absence, tells.
TEST_F(InstallJobs, AnInstalledCardNeverOffersTheInstallBeforeTheRescanFindsItsCopy) {
    const struct {
        const char* name;
        bool copyInPlace;
        CardView::Control last;
    } cases[] = {
        {"the rescan finds the copy", true, CardView::Control::open()},
        {"the copy is gone by the rescan", false, CardView::Control::install()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = makeModel();
        // Gives the cards a first scan that finds no copy of alpha, the state from which a card
        // would offer the install.
        model->rescan();
        settle();
        ModelAccess::setBatch(*model, {alpha, beta});
        ModelAccess::setJob(*model, alpha, JobState::installing());
        // Beta stays busy so that alpha's end does not close the batch.
        ModelAccess::setJob(*model, beta, JobState::downloading(0.5));
        // Puts the copy on disk after the first scan, so the model learns of it only from the
        // rescan that follows the job's end.
        const auto app = install(alpha);
        std::vector<CardView> seen;
        QObject::connect(model.get(), &PorvalisModel::cardsChanged,
                         [&] { seen.push_back(*model->cardView(alpha)); });

        ModelAccess::jobChanged(*model, alpha, JobState::installed(app));
        // Removed after the job reported success but before the rescan has looked, so the rescan
        // finds nothing.
        if (!c.copyInPlace) fs::remove_all(app);
        // As in Install All: the next app's step rebuilds the cards before the rescan has ended.
        ModelAccess::jobChanged(*model, beta, JobState::installing());
        settle();
        ASSERT_FALSE(seen.empty());
        // Leaves out the last snapshot, which shows the rescan's own result and may offer the
        // install when the copy is gone. Writing i + 1 < size() avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_NE(seen[i].control, CardView::Control::install()) << seen[i].stateLine;
            EXPECT_NE(seen[i].stateLine, Copy::Porvalis::cardNotInstalled());
        }
        EXPECT_EQ(seen.back().control, c.last);
        EXPECT_EQ(model->card(alpha)->canInstall(), !c.copyInPlace);
    }
}

// The same call does two things, depending on the card: on an app not installed it starts the job,
// on a stoppable ring it stops it. The download waits at 0, which keeps the ring there for the
// second call.
TEST_F(InstallJobs, AStoppableRingCancelsTheJob) {
    const auto model = makeModel();
    model->rescan();
    settle();
    model->primaryAction(alpha);
    ASSERT_TRUE(runUntil([&] { return model->jobs().at(alpha) == JobState::downloading(0); }));
    ASSERT_EQ(model->cardView(alpha)->control, CardView::Control::ring(0.0, true));

    model->primaryAction(alpha);
    // The cancellation arrives as a report in a later turn, so the test runs turns until it is
    // there. The batch of one then ends with nothing done and nothing failed.
    ASSERT_TRUE(runUntil([&] { return model->jobs().at(alpha) == JobState::cancelled(); }));
    EXPECT_EQ(model->recent(), Recent::finished(0, {}, false));
}

TEST_F(InstallJobs, ANonStoppableRingDoesNothing) {
    const auto model = makeModel();
    model->rescan();
    settle();
    ModelAccess::setJob(*model, alpha, JobState::installing());
    // setJob leaves the cards as they were; without the rebuild the card would still show its old
    // control and primaryAction would act on that.
    model->rebuildCards();
    // Compares only which kind of control it is, a ring, and not its progress or its stoppable
    // flag.
    ASSERT_EQ(model->cardView(alpha)->control.value.index(),
              CardView::Control::ring(0.0, false).value.index());
    model->primaryAction(alpha);
    // No turn was posted, so the click did not even queue a cancellation that would show later.
    EXPECT_EQ(scheduler->runPosted(), 0u);
    EXPECT_EQ(model->jobs().at(alpha), JobState::installing());
}

// Stop All ends every job at once, whatever it waits on, as the card's own stop does: here downloads
// blocked in a write into a staging folder that stopped answering, which no stop request ends. The
// cards offer their install again while the jobs' threads stay behind.
TEST_F(InstallJobs, StopAllEndsEveryJobAtOnceWhateverItWaitsOn) {
    // Shared with the download closure, so the latch lives as long as any copy of that closure.
    // The closure never looks at its stop token, which makes the block immune to stop requests.
    auto written = std::make_shared<std::latch>(1);
    setup.download = [written](const platform::Url&, const fs::path&, const Installer::Report&, std::int64_t,
                               std::stop_token, const Downloader::Stored&) -> platform::Sha256::Digest {
        written->wait();
        throw InstallFailure::offline();
    };
    const auto model = makeModel();
    // Let go before the model goes, whose Installer waits for its threads.
    const struct Release {
        std::latch& latch;
        ~Release() { latch.count_down(); }
    } release{*written};
    model->rescan();
    settle();
    model->install({alpha, beta});
    // Both downloads must have begun and be blocked before the stop. at() does not throw here
    // because install() marks the jobs at once.
    ASSERT_TRUE(runUntil([&] {
        return model->jobs().at(alpha) == JobState::downloading(0) &&
               model->jobs().at(beta) == JobState::downloading(0);
    }));
    model->stopAll();
    // The latch is still closed at this point, so the jobs end while both downloads remain
    // blocked.
    ASSERT_TRUE(runUntil([&] { return !model->isBusy(); }));
    for (const auto* id : {alpha, beta}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(model->jobs().at(id), JobState::cancelled());
        EXPECT_EQ(model->cardView(id)->control, CardView::Control::install());
    }
}

// Trying a failed update again quits the app as the update did: a running app asks first.
TEST_F(InstallJobs, TryingAnUpdateAgainAsksFirstWhenTheAppRuns) {
    const auto scripted = std::make_shared<test::ScriptedUpdates>();
    // Set before the model is made. The test keeps its own pointer to read which updates were
    // started and to clear that list between rounds.
    updates = scripted;
    install(alpha);
    for (const bool runs : {true, false}) {
        SCOPED_TRACE(runs ? "running" : "not running");
        scripted->updated.clear();
        system.isRunning = [runs](const std::string&, const fs::path&) { return runs; };
        const auto model = makeModel();
        model->rescan();
        settle();
        ModelAccess::setFailure(*model, alpha, Failure::update());
        model->tryAgain(alpha);
        settle();
        // Exactly one of two things happens: a running app brings up the question and starts no
        // update, while one that is not running is updated at once without a question.
        EXPECT_EQ(model->confirm(),
                  runs ? std::optional(PorvalisModel::Confirmation::updateRunning(alpha)) : std::nullopt);
        EXPECT_EQ(scripted->updated, runs ? std::vector<std::string>{} : std::vector<std::string>{alpha});
    }
}

TEST_F(InstallJobs, AnotherUpdatersFailureClearsAfterThirtySecondsOnlyWhileItStands) {
    const auto scripted = std::make_shared<test::ScriptedUpdates>();
    updates = scripted;
    install(alpha);
    install(beta);
    const auto model = makeModel();
    model->rescan();
    settle();
    // Both apps get the same failure at the same time, so both would be cleared at 30 s. Beta's is
    // then replaced by a different one, which its pending clear must not remove.
    for (const auto* id : {alpha, beta}) {
        model->runUpdate(id);
        settle();
        scripted->finishUpdate(UpdateOutcome::alreadyUpdating);
        settle();
        EXPECT_EQ(model->card(id)->failure, Failure::updatingElsewhere());
    }
    ModelAccess::setFailure(*model, beta, Failure::update());
    scheduler->advance(29s);
    // Looks at the failures themselves, since the cards follow only after the next settle().
    EXPECT_TRUE(ModelAccess::failures(*model).contains(alpha));
    scheduler->advance(1s);
    EXPECT_FALSE(ModelAccess::failures(*model).contains(alpha));
    settle();
    EXPECT_EQ(model->card(alpha)->failure, std::nullopt);
    EXPECT_EQ(model->card(beta)->failure, Failure::update()) << "a different failure is left alone";
}

// Neither progress nor the end of one job answers the quit while beta is busy. The last end calls
// the reply once and uses it up, so a later job's end finds none waiting.
TEST_F(InstallJobs, AWaitingQuitIsAnsweredOnceWhenTheLastJobEnds) {
    const auto model = makeModel();
    int replies = 0;
    model->setPendingQuit([&] { ++replies; });
    ModelAccess::setBatch(*model, {alpha, beta});
    ModelAccess::setJob(*model, alpha, JobState::downloading(0));
    ModelAccess::setJob(*model, beta, JobState::downloading(0));
    ModelAccess::jobChanged(*model, alpha, JobState::downloading(0.5));
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    EXPECT_EQ(replies, 0);
    ModelAccess::jobChanged(*model, beta, JobState::cancelled());
    EXPECT_EQ(replies, 1);
    ModelAccess::jobChanged(*model, gamma, JobState::leftAlone());
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(model->takePendingQuit());
}

TEST_F(InstallJobs, QuittingWhenIdleWaitsForTheLastJobUnlessTheMenuBarKeepsTheProgram) {
    for (const bool menuBarAssigned : {false, true}) {
        SCOPED_TRACE(menuBarAssigned ? "showInMenuBar assigned true" : "window closed");
        // The recorded calls are shared by both rounds; without the clear, the quit of one would
        // count in the next.
        system.clear();
        const auto model = makeModel();
        model->setQuitWhenIdle(true);
        ModelAccess::setJob(*model, alpha, JobState::downloading(0));
        ModelAccess::setJob(*model, beta, JobState::verifying());
        // Beta is still verifying, so the program must not quit yet. When beta ends, even by
        // failing, nothing is busy and the quit follows, unless showing in the menu bar has called
        // it off.
        ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
        if (menuBarAssigned) model->setShowInMenuBar(true);
        EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains("mac.quit")));
        ModelAccess::jobChanged(*model, beta, JobState::failed(InstallFailure::offline()));
        const auto recorded = system.recorded();
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "mac.quit"), menuBarAssigned ? 0 : 1);
    }
}

// The badge is the number of busy jobs. The state set quietly sends nothing, but it is counted at
// the next report: alpha downloading and beta queued give "2". With no busy job the badge is
// removed instead of showing "0".
TEST_F(InstallJobs, TheBadgeFollowsTheJobs) {
    const auto model = makeModel();
    ModelAccess::setJob(*model, alpha, JobState::downloading(0));
    ModelAccess::jobChanged(*model, beta, JobState::queued());
    EXPECT_EQ(badges.back(), QString("2"));
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    EXPECT_EQ(badges.back(), QString("1"));
    ModelAccess::jobChanged(*model, beta, JobState::cancelled());
    EXPECT_EQ(badges.back(), std::nullopt);
}

// Every step of a download asks for the badge; the taskbar hears of changes only.
TEST_F(InstallJobs, TheBadgeIsSentOnlyWhenItChanges) {
    // Of the 17 reports below, four change the number of busy jobs: alpha queued gives 1, beta
    // queued 2, alpha installed 1 again, and beta cancelled removes the badge. The eleven download
    // steps and the moves to verifying and installing leave it as it is.
    const auto model = makeModel();
    ModelAccess::jobChanged(*model, alpha, JobState::queued());
    for (int step = 0; step <= 10; ++step)
        ModelAccess::jobChanged(*model, alpha, JobState::downloading(step / 10.0));
    ModelAccess::jobChanged(*model, beta, JobState::queued());
    ModelAccess::jobChanged(*model, alpha, JobState::verifying());
    ModelAccess::jobChanged(*model, alpha, JobState::installing());
    ModelAccess::jobChanged(*model, alpha, JobState::installed("/a"));
    ModelAccess::jobChanged(*model, beta, JobState::cancelled());
    EXPECT_THAT(badges, ::testing::ElementsAre(QString("1"), QString("2"), QString("1"), std::nullopt));
}

}  // namespace
}  // namespace porvalis
