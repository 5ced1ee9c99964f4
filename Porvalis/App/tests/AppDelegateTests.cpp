#include "Porvalis/App/AppDelegate.h"

#include <gmock/gmock.h>

#include "Porvalis/App/tests/FakeWindows.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AppDelegateTest : public test::ModelTest {
protected:
    test::FakeWindows windows;

    std::unique_ptr<AppDelegate> makeDelegate(bool atLogin, bool tray = true) {
        return std::make_unique<AppDelegate>(AppDelegate::Parts{
            .context = context,
            .makeModel = [this](const auto&) { return makeModel(); },
            .windows = windows.list(),
            .scheduler = scheduler,
            .background = background.executor(),
            .trayAvailable = tray,
            .launchedAtLogin = atLogin,
        });
    }
};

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
        system.clear();
        delegate->launch();
        scheduler->advance(499ms);
        EXPECT_THAT(windows.asked, IsEmpty()) << "nothing before 500 ms";
        scheduler->advance(1ms);
        settle();
        EXPECT_EQ(windows.asked, c.asked);
        EXPECT_EQ(system.recorded(), c.calls);
    }
}

TEST_F(AppDelegateTest, TurningTheTrayItemOffBringsTheWindowOnlyWhenNoneIsOpen) {
    auto delegate = makeDelegate(false);
    windows.mainShown = true;
    delegate->launch();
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

    windows.mainShown = false;
    windows.asked.clear();
    delegate->model().setShowInMenuBar(false);
    settle();
    EXPECT_THAT(windows.asked, ElementsAre("open", "activate")) << "an unchanged false counts too";
}

TEST_F(AppDelegateTest, ShowingAMainCapableWindowWithdrawsAWaitingQuit) {
    auto delegate = makeDelegate(false);
    delegate->model().setQuitWhenIdle(true);
    delegate->mainCapableWindowShown();
    EXPECT_FALSE(delegate->model().quitWhenIdle());

    delegate->model().setQuitWhenIdle(true);
    delegate->mainWindowShown();
    EXPECT_FALSE(delegate->model().quitWhenIdle());
}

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
    const auto staging = Installer::makeStaging(delegate->model().setup().root);
    const auto young = Installer::makeStaging(delegate->model().setup().root);
    // Ages on the scheduler's wall clock, which the sweep reads.
    const auto at = [&](std::chrono::hours age) {
        return std::filesystem::file_time_type::clock::from_sys(scheduler->now() - age);
    };
    std::filesystem::last_write_time(staging, at(std::chrono::hours(25)));
    std::filesystem::last_write_time(young, at(std::chrono::hours(23)));
    delegate->launch();
    settle();
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(std::filesystem::exists(young));
}

TEST(AppDelegateLogin, TheFlagIsReadOnceAndNotPassedOn) {
    ::setenv("KESTRIN_LAUNCHED_AT_LOGIN", "1", 1);
    EXPECT_TRUE(AppDelegate::takeLaunchedAtLogin());
    EXPECT_EQ(std::getenv("KESTRIN_LAUNCHED_AT_LOGIN"), nullptr);
    EXPECT_FALSE(AppDelegate::takeLaunchedAtLogin());
    ::setenv("KESTRIN_LAUNCHED_AT_LOGIN", "0", 1);
    EXPECT_FALSE(AppDelegate::takeLaunchedAtLogin());
}

}  // namespace
}  // namespace porvalis
