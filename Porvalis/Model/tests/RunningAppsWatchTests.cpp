/*
 * Drives a watch over running app instances by hand, with a manually advanced scheduler and a
 * background queue that runs only when drained. Each test edits the shared `running` set, advances
 * the clock by the watch's interval and settles both queues, then checks the reports and the count
 * of listings.
 */
#include "Porvalis/Model/RunningAppsWatch.h"

#include <gmock/gmock.h>

#include "Platform/Executors/SerialQueue.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Instance = RunningAppsWatch::Instance;

struct RunningAppsWatchTest : ::testing::Test {
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    platform::SerialQueue background;
    std::set<Instance> running;
    int listings = 0;
    std::vector<std::set<std::string>> reports;

    std::unique_ptr<RunningAppsWatch> watch() {
        return std::make_unique<RunningAppsWatch>(
            scheduler, background.executor(),
            [this](const std::set<std::string>& identifiers) { reports.push_back(identifiers); },
            [this] {
                ++listings;
                // Reads `running` when the listing runs, not when it is asked for, so a test must
                // change the set before it drains the queue.
                return running;
            });
    }
    void settle() {
        // `+` runs both queues on every pass, where `||` could skip one; the loop ends only once a
        // pass finds both idle, so work handed between them is finished too.
        while (background.drain() + scheduler->runPosted() > 0) {
        }
    }
};

TEST_F(RunningAppsWatchTest, ReportsTheIdentifiersOfInstancesThatStartedOrEnded) {
    running = {{10, "a.b"}, {11, "c.d"}};
    const auto watching = watch();
    settle();
    EXPECT_THAT(reports, IsEmpty());  // the first listing is only where reports start from

    // "c.d" goes from 11 to 12: one instance ended and another started, yet the set names it once.
    running = {{10, "a.b"}, {12, "c.d"}, {13, "e.f"}};
    scheduler->advance(RunningAppsWatch::interval);
    settle();
    ASSERT_THAT(reports, ElementsAre(std::set<std::string>{"c.d", "e.f"}));

    scheduler->advance(RunningAppsWatch::interval);
    settle();
    EXPECT_EQ(reports.size(), 1u);  // nothing changed

    running.erase({10, "a.b"});
    scheduler->advance(RunningAppsWatch::interval);
    settle();
    EXPECT_THAT(reports.back(), ElementsAre("a.b"));
}

TEST_F(RunningAppsWatchTest, ListsOneAtATimeAndStopsWithTheWatch) {
    auto watching = watch();
    // The first listing has not run: time passing starts no second one.
    scheduler->advance(RunningAppsWatch::interval * 5);
    settle();
    EXPECT_EQ(listings, 1);
    scheduler->advance(RunningAppsWatch::interval);
    // Leaves the scheduler's posted work unrun, so anything this listing posted there is still
    // waiting when the watch is destroyed.
    background.drain();
    EXPECT_EQ(listings, 2);

    // A listing that ends after the watch is gone reports nothing and lists no more.
    running = {{20, "g.h"}};
    watching.reset();
    settle();
    scheduler->advance(RunningAppsWatch::interval * 3);
    settle();
    EXPECT_EQ(listings, 2);
    EXPECT_THAT(reports, IsEmpty());
}

}  // namespace
}  // namespace porvalis
