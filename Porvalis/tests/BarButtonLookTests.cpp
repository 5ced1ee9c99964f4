/*
 * Checks how a bar button turns into a title, a prominence flag and an action. Each case makes the
 * look, runs its action against a Recorder and compares the log twice: right after the press, and
 * again once the queued work has run. The difference between the two logs shows which work is put
 * off until after the press.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Porvalis/MainView/BarButtonLook.h"

namespace porvalis {
namespace {

using GridLogic::BarButton;

// Records each operation; queued work waits until the test lets the "event loop" run.
struct Recorder {
    std::vector<std::string> calls;
    std::deque<std::function<void()>> queued;

    // The lambdas hold a pointer to this recorder, so it must outlive the returned actions and
    // stay where it is.
    BarActions actions() {
        return {
            .tryAgainAll = [this] { calls.push_back("tryAgainAll"); },
            .open = [this](const std::string& id) { calls.push_back("open " + id); },
            .updateAll = [this] { calls.push_back("updateAll"); },
            .installAll = [this] { calls.push_back("installAll"); },
            .stopAll = [this] { calls.push_back("stopAll"); },
            .checkAppUpdatesNow = [this] { calls.push_back("checkAppUpdatesNow"); },
            .checkPorvalisUpdateInfo = [this] { calls.push_back("checkPorvalisUpdateInfo"); },
            .queue =
                [this](std::function<void()> work) {
                    // Queuing is logged as a call of its own, so the log shows its place among the
                    // direct calls.
                    calls.push_back("queued");
                    queued.push_back(std::move(work));
                },
        };
    }
    void runQueued() {
        while (!queued.empty()) {
            // The work is moved out and removed before it runs. It may then queue more work
            // itself, which this same loop picks up.
            auto work = std::move(queued.front());
            queued.pop_front();
            work();
        }
    }
};

TEST(BarButtonLook, TitlesLooksAndActions) {
    const struct {
        const char* name;
        BarButton button;
        const char* title;
        bool prominent;
        std::vector<std::string> atPress;
        // The whole log and not just the additions: "Stop All" has {"queued"} after the press and
        // {"queued", "stopAll"} here.
        std::vector<std::string> afterQueue;
    } cases[] = {
        {"try again", BarButton::tryAgain(3), "Try Again (3)", false, {"tryAgainAll"}, {"tryAgainAll"}},
        {"open", BarButton::open("velvik", "Velvik"), "Open Velvik", true, {"open velvik"}, {"open velvik"}},
        {"update all", BarButton::updateAll(2), "Update All (2)", true, {"updateAll"}, {"updateAll"}},
        {"install all shows no count",
         BarButton::installAll(5),
         "Install All",
         true,
         {"installAll"},
         {"installAll"}},
        {"stop all runs later", BarButton::stopAll(), "Stop All", false, {"queued"}, {"queued", "stopAll"}},
        {"check again: the info check first, the forced check later",
         BarButton::checkAgain(),
         "Check Again",
         false,
         {"checkPorvalisUpdateInfo", "queued"},
         {"checkPorvalisUpdateInfo", "queued", "checkAppUpdatesNow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = BarButtonLook::make(c.button);
        EXPECT_EQ(made.title, c.title);
        EXPECT_EQ(made.prominent, c.prominent);
        Recorder recorder;
        made.action(recorder.actions());
        EXPECT_EQ(recorder.calls, c.atPress);
        // For actions that queue nothing this does nothing, and the second comparison shows that
        // no late call was added.
        recorder.runQueued();
        EXPECT_EQ(recorder.calls, c.afterQueue);
    }
}

}  // namespace
}  // namespace porvalis
