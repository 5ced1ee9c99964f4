/*
 * Drives an AppDelegate through launch, quitting, window events and notification responses, and
 * checks what it asks of the windows, the system and the user. makeDelegate wires the delegate to
 * the fixture: its closures read the answers a test has set there and write down each question,
 * leave and quit. Tests move the scheduler with advance() and let deferred work finish with
 * settle(); a check without either before it also tells that the effect came within the call.
 * Tests that loop over cases make a new delegate each round and reset the records they compare,
 * since those live in the fixture and not in the delegate.
 */
#include "Porvalis/App/AppDelegate.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Porvalis/App/BoundedEnd.h"
#include "Porvalis/App/tests/FakeWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/HungMount.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The delegate's closures capture this fixture, so the fields may be changed after the delegate is
// made and still take effect. The exception is makeStatusItem, which is copied while the parts are
// put together.
class AppDelegateTest : public test::ModelTest {
protected:
    test::FakeWindows windows;
    // The questions asked, as "title | message | stop | keep", and the answer to give.
    std::vector<std::string> questions;
    // Read when the question returns: true is "Stop and Quit", false is "Keep Installing".
    bool stop = true;
    // The messages an open question was changed to while it showed; "" for nothing left to ask, which
    // answers it with its first button.
    std::vector<std::string> retold;
    // Runs while the question is open, before the answer.
    std::function<void()> whileAsking;
    // Counts calls of the quit closure. Nothing really ends here, so a quit given twice shows as
    // 2.
    int quits = 0;
    // The decided quit's leaving of the screen.
    int leaves = 0;
    // The newest delegate, not owned. It is valid only while the pointer makeDelegate returned is
    // alive.
    AppDelegate* lastMade = nullptr;
    // Must be set before makeDelegate to have any effect.
    AppDelegate::MakeStatusItem makeStatusItem;

    std::unique_ptr<AppDelegate> makeDelegate(bool atLogin, bool tray = true) {
        auto made = std::make_unique<AppDelegate>(AppDelegate::Parts{
            .context = context,
            // As in the application, the family calls' quit asks the delegate's quitter.
            .makeModel =
                [this](const auto&) {
                    auto calls = system.calls();
                    // Looks lastMade up when the call comes, because the delegate has no address
                    // yet while its parts are being put together.
                    calls.mac.quit = [this] { lastMade->quitter().request(); };
                    return makeModel(std::move(calls));
                },
            .windows = windows.list(),
            .scheduler = scheduler,
            .background = background.executor(),
            .trayAvailable = tray,
            .makeStatusItem = makeStatusItem,
            .launchedAtLogin = atLogin,
            .ask =
                [this](const QString& title, const QString& message, const QString& stopText,
                       const QString& keep, const std::function<void(QuitController::Retell)>& follow) {
                    questions.push_back(
                        (title + " | " + message + " | " + stopText + " | " + keep).toStdString());
                    bool nothingLeft = false;
                    // The closure refers to nothingLeft in this stack frame. That holds because
                    // QuitController drops its cardsChanged connection as soon as the question has
                    // returned.
                    follow([&](const std::optional<QString>& message) {
                        retold.push_back(message.value_or("").toStdString());
                        nothingLeft = !message;
                    });
                    // Comes after follow, so that job changes made in here already reach the
                    // retelling.
                    if (whileAsking) whileAsking();
                    // Nothing left to ask wins over the set answer, so the question can return
                    // true even with stop at false.
                    return nothingLeft || stop;
                },
            .leave = [this] { ++leaves; },
            .quit = [this] { ++quits; },
        });
        lastMade = made.get();
        return made;
    }

    // Puts the jobs in place directly: 3 gives ids ending in app0, app1 and app2, each downloading
    // at 0.5. endJobs builds the same ids, so it needs the same count to end them all.
    static void makeBusy(PorvalisModel& model, int jobs) {
        for (int job = 0; job < jobs; ++job)
            ModelAccess::setJob(model, "com.quellmark.kestrin.app" + std::to_string(job),
                                JobState::downloading(0.5));
    }
    // The ends go through jobChanged and not setJob, because the tests rely on the model reacting
    // to them: a pending quit's reply has been given by the time this returns.
    static void endJobs(PorvalisModel& model, int jobs) {
        for (int job = 0; job < jobs; ++job)
            ModelAccess::jobChanged(model, "com.quellmark.kestrin.app" + std::to_string(job),
                                    JobState::cancelled());
    }
};

// Each row sets the kind of launch, the setting, the tray and whether a window already shows, then
// names the requests expected. Of these rows only the login launch with both a tray and the
// setting on closes the window. A login launch lacking either one opens it, and an ordinary launch
// opens it only when none shows.
TEST_F(AppDelegateTest, LaunchDecision) {
    const struct {
        const char* name;
        bool atLogin;
        bool menuBar;
        bool tray;
        bool shown;  // the scene's window is on screen at launch
        std::vector<std::string> asked;
        std::vector<std::string> calls;
    } cases[] = {
        {"login with the tray item closes the window",
         true,
         true,
         true,
         true,
         {"close"},
         {"showInDock false"}},
        {"login without the tray item shows the window", true, false, true, false, {"open"}, {}},
        {"login without a tray shows the window", true, true, false, false, {"open"}, {}},
        {"ordinary launch opens a window when none shows", false, true, true, false, {"open"}, {}},
        {"ordinary launch opens no second window", false, true, true, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows = {};
        windows.mainShown = c.shown;
        system.clear();
        auto delegate = makeDelegate(c.atLogin, c.tray);
        delegate->model().setShowInMenuBar(c.menuBar);
        // Drops whatever making the delegate and changing the setting recorded, so that only the
        // launch's own calls are compared.
        system.clear();
        delegate->launch();
        // 499 ms and then 1 ms reach the 500 ms delay exactly, so a decision taken any earlier
        // fails the check between the two.
        scheduler->advance(499ms);
        EXPECT_THAT(windows.asked, IsEmpty()) << "nothing before 500 ms";
        scheduler->advance(1ms);
        settle();
        EXPECT_EQ(windows.asked, c.asked);
        EXPECT_EQ(system.recorded(), c.calls);
    }
}

// Turning the item off with no window open would leave the user no way to the program, so the main
// window must come up then, and only then.
TEST_F(AppDelegateTest, TurningTheTrayItemOffBringsTheWindowOnlyWhenNoneIsOpen) {
    auto delegate = makeDelegate(false);
    windows.mainShown = true;
    delegate->launch();
    // Gets the launch decision out of the way, so that it adds no request of its own to the checks
    // below.
    scheduler->advance(AppDelegate::decisionDelay);
    windows.asked.clear();

    delegate->model().setShowInMenuBar(false);
    settle();
    EXPECT_THAT(windows.asked, IsEmpty()) << "a window is open";

    windows.mainShown = false;
    delegate->model().setShowInMenuBar(true);
    settle();
    EXPECT_THAT(windows.asked, IsEmpty()) << "turned on";

    delegate->model().setShowInMenuBar(false);
    settle();
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate"));

    // Opening left the fake's main window shown, so it is hidden again. The setting is already
    // false here, and setting it to false once more must still bring the window.
    windows.mainShown = false;
    windows.asked.clear();
    delegate->model().setShowInMenuBar(false);
    settle();
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate")) << "an unchanged false counts too";
}

TEST_F(AppDelegateTest, ShowingTheMainWindowWithdrawsAWaitingQuit) {
    auto delegate = makeDelegate(false);
    delegate->model().setQuitWhenIdle(true);
    // Takes the waiting quit back before it returns, hence no settle() ahead of the check.
    delegate->mainWindowShown();
    EXPECT_FALSE(delegate->model().quitWhenIdle());
}

// windowsChanged() only puts the update off to a later turn, while presentMainWindow() updates the
// taskbar entry within the call. The record is not cleared between the two, so the second check
// lists both entries.
TEST_F(AppDelegateTest, TheTaskbarFollowsTheWindowsAfterTheirEvents) {
    auto delegate = makeDelegate(false);
    delegate->model().setShowInMenuBar(true);
    system.clear();
    windows.mainShown = false;
    delegate->windowsChanged();
    EXPECT_THAT(system.recorded(), IsEmpty()) << "deferred to a later turn";
    settle();
    EXPECT_THAT(system.recorded(), ElementsAre("showInDock false"));

    delegate->presentMainWindow();
    EXPECT_THAT(system.recorded(), ElementsAre("showInDock false", "showInDock true"));
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate"));
}

TEST_F(AppDelegateTest, LaunchSweepsOldStagingFolders) {
    auto delegate = makeDelegate(false);
    // The two folders end up 25 and 23 hours old, on either side of a day, so the sweep must
    // remove the first and leave the second.
    const auto staging = Installer::makeStaging(delegate->model().setup().root);
    const auto young = Installer::makeStaging(delegate->model().setup().root);
    // Ages on the scheduler's wall clock, which the sweep reads.
    const auto at = [&](std::chrono::hours age) {
        // File times have a clock of their own, whose epoch need not be the system clock's, so the
        // time is converted and not copied over.
        return std::filesystem::file_time_type::clock::from_sys(scheduler->now() - age);
    };
    std::filesystem::last_write_time(staging, at(std::chrono::hours(25)));
    std::filesystem::last_write_time(young, at(std::chrono::hours(23)));
    delegate->launch();
    settle();
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(std::filesystem::exists(young));
}

TEST_F(AppDelegateTest, ALaunchWhoseInstallRootDoesNotAnswerEndsWithinABound) {
    support::HungMount mount({.listed = {"Applications"}});
    // Where the mount is refused there is nothing to test, so the test is skipped with the reason
    // and does not fail.
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    // The root as a link into a mount whose server went away: every look through it waits.
    std::filesystem::remove_all(root());
    // A link cannot be created where something already exists, hence the removal of root() just
    // before.
    std::filesystem::create_directory_symlink(mount.path() / "Applications", root());
    auto delegate = makeDelegate(false);
    delegate->launch();
    // The sweep and the scan each wait a bound on the background queue, then give up: the test
    // would hang here otherwise.
    settle();
    // Shows that the launch really looked into the mount. Without this, a launch that never
    // touched the root would pass as well.
    EXPECT_TRUE(support::eventually([&] {
        return std::ranges::count(mount.held(), support::HungMount::Held{"lookup", "Applications"}) > 0;
    }));
}

// With no job running, request() goes straight to quitNow(), which leaves and quits before it
// returns, so the scheduler is not moved at all.
TEST_F(AppDelegateTest, QuittingWhileIdleQuitsAtOnceWithoutAsking) {
    auto delegate = makeDelegate(false);
    EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::now);
    EXPECT_EQ(leaves, 1) << "the windows leave first";
    EXPECT_EQ(quits, 1);
    EXPECT_THAT(questions, IsEmpty());
}

// Counts of 1 and 3 cover the singular and the plural wording. The answer is "Keep Installing", so
// request() must give cancel and leave the jobs as they were.
TEST_F(AppDelegateTest, QuittingWhileBusyAsksWithTheUnfinishedCount) {
    const struct {
        int jobs;
        const char* question;
    } cases[] = {
        {1,
         "Stop installing and quit? | 1 app hasn't finished. You can install it next time. | Stop and Quit | "
         "Keep Installing"},
        {3,
         "Stop installing and quit? | 3 apps haven't finished. You can install them next time. | Stop and "
         "Quit | "
         "Keep Installing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobs);
        questions.clear();
        stop = false;
        auto delegate = makeDelegate(false);
        makeBusy(delegate->model(), c.jobs);
        EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::cancel);
        EXPECT_THAT(questions, ElementsAre(c.question));
        // Passes the time at which a decided quit's timer would have given the reply, so a quit
        // wrongly set going by the refused question would show here.
        scheduler->advance(QuitController::stopTimeout);
        EXPECT_EQ(quits, 0) << "Keep Installing";
        EXPECT_EQ(leaves, 0);
        EXPECT_TRUE(delegate->model().isBusy());
    }
}

// The question counts what still runs while it shows: a job that ends meanwhile, whatever its end,
// leaves the count, and once none runs there is nothing left to ask, so the quit goes on as asked.
TEST_F(AppDelegateTest, TheQuitQuestionFollowsTheJobsWhileItShows) {
    const std::string first = "com.quellmark.kestrin.first", second = "com.quellmark.kestrin.second";
    // Puts both ids in the catalog so that each job has a card, since the open question hears of a
    // job's change only through cardsChanged.
    shipped = [&] { return test::catalogOf({first, second}); };
    // The answer set is "Keep Installing", so the quit below can come only from the question
    // having nothing left to ask.
    stop = false;
    auto delegate = makeDelegate(false);
    auto& model = delegate->model();
    model.rebuildCards();
    ModelAccess::setJob(model, first, JobState::downloading(0.5));
    ModelAccess::setJob(model, second, JobState::installing());
    model.rebuildCards();
    whileAsking = [&] {
        // Progress to 0.7 leaves the count at 2 and the message as it was, so nothing is retold.
        // The failure brings the count to 1, which is the first retelling. The cancellation leaves
        // no job running, so the second retelling carries no message and is recorded as "".
        ModelAccess::jobChanged(model, first, JobState::downloading(0.7));
        ModelAccess::jobChanged(model, first, JobState::failed(InstallFailure::offline()));
        ModelAccess::jobChanged(model, second, JobState::cancelled());
    };
    // The question returns true with the model idle, so stopAndQuit() has no job to wait for and
    // quits within the call; the answer is now and not later.
    EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::now);
    EXPECT_THAT(questions, ElementsAre("Stop installing and quit? | 2 apps haven't finished. You can install "
                                       "them next time. | Stop and Quit | Keep Installing"));
    EXPECT_THAT(retold, ElementsAre("1 app hasn't finished. You can install it next time.", ""));
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(quits, 1);
}

// "Stop and Quit" and SIGTERM (a logout, which waits for no answer) decide the quit alike: the
// windows leave at once and the jobs are stopped; the program quits once when they have ended, or
// after the stop timeout when one never reports its end (as one waiting on a place that does not
// answer), well inside the bound of the program's end.
TEST_F(AppDelegateTest, ADecidedQuitLeavesAtOnceAndQuitsOnceWhenTheJobsEndOrAfterTheStopTimeout) {
    // Checked at compile time: were the bound the shorter one, the process could be ended before
    // the stop timeout had given the reply.
    static_assert(QuitController::stopTimeout < BoundedEnd::bound);
    const struct {
        const char* name;
        std::function<void(QuitController&)> decide;
        std::size_t questions;
    } ways[] = {
        {"Stop and Quit",
         [](QuitController& quitter) { EXPECT_EQ(quitter.request(), QuitController::Answer::later); }, 1},
        {"SIGTERM", [](QuitController& quitter) { quitter.end(); }, 0},
    };
    // Two ways to decide by two endings make four rounds. Whatever the way, the model holds the
    // quit as a pending reply, which either the jobs' end or the stop timer may take.
    for (const auto& way : ways) {
        for (const bool jobsEnd : {true, false}) {
            SCOPED_TRACE(std::string(way.name) +
                         (jobsEnd ? ", the jobs end after 1 s" : ", a job never ends"));
            quits = 0;
            leaves = 0;
            questions.clear();
            auto delegate = makeDelegate(false);
            makeBusy(delegate->model(), 2);
            way.decide(delegate->quitter());
            EXPECT_EQ(questions.size(), way.questions);
            EXPECT_EQ(leaves, 1) << "the windows leave at once";
            // One second is still inside the 2 s stop timeout, so neither the timer nor a job's
            // end has given the reply yet.
            scheduler->advance(1s);
            EXPECT_EQ(quits, 0);
            if (jobsEnd) {
                endJobs(delegate->model(), 2);
                EXPECT_EQ(quits, 1);
            } else {
                // Adds the second that is left, 2 s less the 1 s above, so the timer comes due
                // exactly at the timeout while both jobs still count as running.
                scheduler->advance(QuitController::stopTimeout - 1s);
                EXPECT_EQ(quits, 1);
            }
            // In the rounds where the jobs ended first, the timer comes due only during this step.
            // takePendingQuit() then has nothing to hand out, and the count stays at 1.
            scheduler->advance(QuitController::stopTimeout);
            EXPECT_EQ(quits, 1) << "the other finds the reply taken";
            EXPECT_EQ(leaves, 1);
        }
    }
}

TEST_F(AppDelegateTest, StopAndQuitQuitsAtOnceWhenTheJobsEndedWhileAsking) {
    auto delegate = makeDelegate(false);
    makeBusy(delegate->model(), 2);
    // Ends both jobs between the asking and the answer. stopAndQuit() must therefore look at the
    // model again: a reply left with an idle model would wait for the timer, with no job left to
    // give it sooner.
    whileAsking = [&] { endJobs(delegate->model(), 2); };
    EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::now);
    EXPECT_EQ(leaves, 1) << "the windows leave first";
    EXPECT_EQ(quits, 1);
    scheduler->advance(QuitController::stopTimeout);
    EXPECT_EQ(quits, 1) << "no reply is left waiting";
}

TEST_F(AppDelegateTest, SigtermWhileTheQuestionIsOpenQuitsWhateverItsAnswer) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "Stop and Quit" : "Keep Installing");
        quits = 0;
        leaves = 0;
        questions.clear();
        stop = answer;
        auto delegate = makeDelegate(false);
        makeBusy(delegate->model(), 1);
        // Decides the quit from inside the question, while request() is still waiting for its
        // answer. When the answer comes, request() finds the quit decided and returns later for
        // either button, without stopping or leaving a second time.
        whileAsking = [&] { delegate->quitter().end(); };
        EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::later)
            << "a session's quit is not cancelled";
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(leaves, 1);
        // The job is never reported as ended here, so the reply comes from the timer, 2 s after
        // end() was called.
        scheduler->advance(QuitController::stopTimeout);
        EXPECT_EQ(quits, 1);
    }
}

// Once the quit is decided nothing asks again nor brings a window back: the windows left the
// screen, and the tray item or a second launch must not show them for the seconds the end takes.
TEST_F(AppDelegateTest, ADecidedQuitAnswersLaterRequestsAndShowsNoWindow) {
    auto delegate = makeDelegate(false);
    makeBusy(delegate->model(), 1);
    // This first call decides the quit and makes the one leave that is counted. The calls after it
    // each try another way to ask again or bring a window back, and none may have an effect.
    delegate->quitter().end();
    EXPECT_EQ(delegate->quitter().request(), QuitController::Answer::later);
    delegate->quitter().end();
    delegate->reopen("launcher-1_TIME42");
    delegate->showMainWindow();
    delegate->lastWindowClosed();
    EXPECT_THAT(questions, IsEmpty());
    EXPECT_THAT(windows.asked, IsEmpty());
    EXPECT_EQ(leaves, 1);
    // The calls above must not have set up a further reply either: the timeout passes and the quit
    // comes once.
    scheduler->advance(QuitController::stopTimeout);
    EXPECT_EQ(quits, 1);
}

// The delegate is made with a tray, so the setting alone tells whether the program stays without a
// window. quitsNow expects the quit within lastWindowClosed(); waits expects quitWhenIdle to be
// set instead, so that the quit comes with the end of the last job.
TEST_F(AppDelegateTest, LastWindowClosed) {
    const struct {
        const char* name;
        bool menuBar;
        bool busy;
        bool quitsNow;
        bool waits;
    } cases[] = {
        {"the tray item keeps it, busy", true, true, false, false},
        {"the tray item keeps it, idle", true, false, false, false},
        {"busy: quits once idle", false, true, false, true},
        {"idle: quits", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quits = 0;
        leaves = 0;
        auto delegate = makeDelegate(false);
        delegate->model().setShowInMenuBar(c.menuBar);
        if (c.busy) makeBusy(delegate->model(), 1);
        delegate->lastWindowClosed();
        EXPECT_EQ(quits, c.quitsNow ? 1 : 0);
        EXPECT_EQ(delegate->model().quitWhenIdle(), c.waits);
        if (c.busy) {
            endJobs(delegate->model(), 1);
            // With the tray item on, a job's end must not quit anything. With it off, the model
            // calls the quit that makeDelegate routes to request(), which finds the model idle and
            // so asks nothing.
            EXPECT_EQ(quits, c.waits ? 1 : 0) << "the model quits through the family calls";
        }
        EXPECT_EQ(leaves, quits) << "every quit leaves the screen first";
    }
}

// A quit that waits for idle is only a wish until the jobs end. Each case gives the user a way
// back into the program before that, and the wish must then be dropped.
TEST_F(AppDelegateTest, ShowingAWindowOrTheTrayItemBeforeTheJobsEndKeepsTheProgram) {
    const struct {
        const char* name;
        std::function<void(AppDelegate&)> then;
    } cases[] = {
        {"reopened", [](AppDelegate& delegate) { delegate.reopen(); }},
        {"main window shown", [](AppDelegate& delegate) { delegate.mainWindowShown(); }},
        {"tray item on", [](AppDelegate& delegate) { delegate.model().setShowInMenuBar(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quits = 0;
        auto delegate = makeDelegate(false);
        delegate->model().setShowInMenuBar(false);
        makeBusy(delegate->model(), 1);
        // Sets the quit to wait, because the tray item is off and a job is running. Without this
        // step the cases would pass with nothing to withdraw.
        delegate->lastWindowClosed();
        c.then(*delegate);
        endJobs(delegate->model(), 1);
        EXPECT_EQ(quits, 0);
    }
}

// Whether the main window is on screen (perhaps covered), minimized or closed, reopening brings it
// forward with the focus and passes on the desktop's token; the tray's and the notifications' way
// to the main window does the same without a token.
TEST_F(AppDelegateTest, ReopenBringsTheMainWindowForwardWithTheToken) {
    // Four states of the windows by two ways to bring them up make eight rounds. In the last state
    // only the settings window shows, which must not be taken for an open main window.
    const struct {
        const char* name;
        bool shown, minimized, settings;
    } cases[] = {{"on screen", true, false, false},
                 {"minimized", true, true, false},
                 {"closed", false, false, false},
                 {"closed, the settings window on screen", false, false, true}};
    const struct {
        const char* name;
        std::function<void(AppDelegate&)> bring;
        const char* activation;
    } ways[] = {{"reopened", [](AppDelegate& delegate) { delegate.reopen("launcher-1_TIME42"); },
                 "activate launcher-1_TIME42"},
                {"presented", [](AppDelegate& delegate) { delegate.presentMainWindow(); }, "activate"}};
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            auto delegate = makeDelegate(false);
            windows.mainShown = c.shown;
            windows.minimized = c.minimized;
            windows.settingsShown = c.settings;
            windows.asked.clear();
            way.bring(*delegate);
            // The order matters: the live list's activate does nothing while there is no main
            // window, so opening has to come first. A window already on screen is asked to open as
            // well.
            EXPECT_THAT(windows.asked, ElementsAre("open", way.activation));
            // The end state is the same from all four starts, since opening also undoes the
            // minimizing.
            EXPECT_TRUE(windows.mainShown && !windows.minimized);
        }
    }
}

TEST_F(AppDelegateTest, BecomingActiveFindsCopiesInstalledMeanwhile) {
    const std::string beta = "com.quellmark.kestrin.beta";
    shipped = [beta] { return test::catalogOf({beta}); };
    auto delegate = makeDelegate(false);
    auto& model = delegate->model();
    model.rescan();
    settle();
    // Stops the test if the copy is already known, as the last check would then prove nothing.
    ASSERT_FALSE(model.card(beta)->installed);

    // Installed without a word to the model, so becoming active has to set off the look that finds
    // it.
    install(beta);
    delegate->becameActive();
    settle();
    EXPECT_TRUE(model.card(beta)->installed);
}

// The launch scans the installed copies at once: a catalog fetch that has not answered (it may
// take the site session's 10 s) holds up no card's state, nor the status line.
TEST_F(AppDelegateTest, TheCardsTellTheirStateWhileTheCatalogFetchHasNotAnswered) {
    const std::string beta = "com.quellmark.kestrin.beta";
    shipped = [beta] { return test::catalogOf({beta}); };
    install(beta);
    // Gives the launch a catalog to fetch; the fetch itself is replaced below, so no request goes
    // out.
    setup.catalogURL = platform::Url::parse("https://quellmark.example/porvalis/catalog.json");
    // The fetch below blocks the thread it runs on, so it must not run on the test's own. For the
    // same reason the test waits with runUntil() for single conditions and not for all work to
    // finish.
    ownThreads = true;
    auto delegate = makeDelegate(false);
    auto& model = delegate->model();
    // Raised on the fetching thread and read on the test's, hence atomic.
    std::atomic<int> fetches = 0;
    ModelAccess::loader(model).fetch = [&fetches](const platform::Url&, std::stop_token stop) -> std::string {
        ++fetches;
        std::mutex lock;
        std::unique_lock held(lock);
        // The predicate never holds and nobody notifies, so only a stop request ends the wait. The
        // mutex is there because the wait needs a lock and guards nothing, so a local one will do.
        // The exception then ends the fetch without a catalog.
        std::condition_variable_any().wait(held, stop, [] { return false; });
        throw std::runtime_error("the model went");
    };

    delegate->launch();
    delegate->mainWindowShown();
    // Makes sure that the fetch has begun before the scan is looked at; otherwise a scan that ran
    // ahead of any fetch would pass too.
    ASSERT_TRUE(runUntil([&] { return fetches == 1; }));
    ASSERT_TRUE(runUntil([&] { return model.scanned(); }));
    ASSERT_TRUE(model.cardView(beta));
    // Open as the card's control shows that the scan's result reached the card, and not just that
    // the scan ended.
    EXPECT_TRUE(std::holds_alternative<CardView::Control::Open>(model.cardView(beta)->control.value));
    EXPECT_FALSE(model.statusLine().empty());
}

// Goes through the responses in turn: without an id, update now for the hub itself, update now for
// an app that is running, and the default one for an app. The model is carried from step to step,
// so the order of the steps matters.
TEST_F(AppDelegateTest, NotificationResponses) {
    const std::string beta = "com.quellmark.kestrin.beta";
    shipped = [beta] { return test::catalogOf({beta}); };
    install(beta);
    auto delegate = makeDelegate(false);
    auto& model = delegate->model();
    model.rescan();
    settle();
    // Gives beta an update to act on; the cards are rebuilt after it so that they show the update.
    ModelAccess::setUpdate(model, beta, UpdateStatus::available("2.0"));
    model.rebuildCards();
    system.clear();

    delegate->notificationResponse(AppDelegate::updateNowAction, std::nullopt);
    delegate->notificationResponse("default", std::nullopt);
    EXPECT_THAT(windows.asked, IsEmpty()) << "no id: nothing";
    EXPECT_EQ(model.filter(), GridLogic::Filter::all);

    // The hub's own id leads to its updater and not to an app's update, and needs no window.
    delegate->notificationResponse(AppDelegate::updateNowAction, test::hubBundleId);
    EXPECT_THAT(system.recorded(), ElementsAre("checkPorvalisUpdates"));
    EXPECT_THAT(windows.asked, IsEmpty()) << "the update runs without the window";

    // Makes every app count as running. Updating a running app needs the user's consent, so the
    // response leaves a confirmation in the model and brings up the window that asks for it.
    system.isRunning = [](const std::string&, const std::filesystem::path&) { return true; };
    delegate->notificationResponse(AppDelegate::updateNowAction, beta);
    settle();
    EXPECT_EQ(model.confirm(), PorvalisModel::Confirmation::updateRunning(beta));
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate")) << "the window confirms";

    // Clears the earlier requests and the open confirmation, so that the checks below show the
    // default response alone: it turns the filter from all to updates and brings up the window.
    windows = {};
    model.setConfirm(std::nullopt);
    delegate->notificationResponse("default", beta);
    EXPECT_EQ(model.filter(), GridLogic::Filter::updates);
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate"));
}

TEST(AppDelegateLogin, TheLoginEntrysArgumentMarksALoginLaunch) {
    const std::vector<std::string> atLogin{"/opt/a=b/Porvalis", "--launched-at-login"};
    // Other arguments after the same path must not be taken for a login launch.
    const std::vector<std::string> byHand{"/opt/a=b/Porvalis", "--state-dir", "/tmp/s"};
    EXPECT_TRUE(AppDelegate::takeLaunchedAtLogin(atLogin));
    EXPECT_FALSE(AppDelegate::takeLaunchedAtLogin(byHand));
}

// Entries written by earlier versions set a variable instead of passing the argument.
TEST(AppDelegateLogin, TheVariableOfAnEarlierEntryIsReadOnceAndNotPassedOn) {
    // The list lacks the login argument, so the answers below can come only from the variable.
    const std::vector<std::string> arguments{"/opt/Porvalis"};
    ::setenv("KESTRIN_LAUNCHED_AT_LOGIN", "1", 1);
    EXPECT_TRUE(AppDelegate::takeLaunchedAtLogin(arguments));
    // Taking the variable also removes it from the environment, so programs started from here do
    // not inherit it. That is also why the next call gives false.
    EXPECT_EQ(std::getenv("KESTRIN_LAUNCHED_AT_LOGIN"), nullptr);
    EXPECT_FALSE(AppDelegate::takeLaunchedAtLogin(arguments));
    ::setenv("KESTRIN_LAUNCHED_AT_LOGIN", "0", 1);
    // The variable's value counts and not only its presence: "0" means no login launch.
    EXPECT_FALSE(AppDelegate::takeLaunchedAtLogin(arguments));
}

TEST_F(AppDelegateTest, LaunchMakesOneStatusItemThatBringsUpTheMainWindow) {
    int made = 0;
    std::function<void()> openWindow;
    makeStatusItem = [&](PorvalisModel&, std::function<void()> open) {
        ++made;
        // Keeps the closure the delegate hands to its status item, so that the test can call it as
        // a click on the item would.
        openWindow = std::move(open);
        return std::make_unique<QObject>();
    };
    auto delegate = makeDelegate(false);
    delegate->launch();
    // A second launch() must not make a second item.
    delegate->launch();
    EXPECT_EQ(made, 1);
    // Drops what launching may have asked of the windows, so that the check sees the closure's
    // requests alone.
    windows.asked.clear();
    openWindow();
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate"));
}

}  // namespace
}  // namespace porvalis
