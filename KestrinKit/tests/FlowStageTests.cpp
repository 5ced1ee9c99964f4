/*
 * Checks two small state machines: the table of moves between the stages of a flow, and a page
 * counter for a guide. The first is tested over every pair of stage and move, the second at both
 * ends of its range.
 */
#include "KestrinKit/Flow/FlowStage.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "KestrinKit/Flow/Onboarding.h"

using kestrin::FlowMove;
using kestrin::FlowStage;
using kestrin::Onboarding;

TEST(FlowStage, OnlyTheTableMovesAreAllowed) {
    using S = FlowStage;
    using M = FlowMove;
    const std::map<std::pair<S, M>, S> allowed{
        {{S::start, M::scan}, S::scanning},   {{S::scanning, M::finish}, S::results},
        {{S::scanning, M::stop}, S::results}, {{S::results, M::scan}, S::scanning},
        {{S::results, M::review}, S::review}, {{S::results, M::startOver}, S::start},
        {{S::review, M::back}, S::results},   {{S::review, M::run}, S::working},
        {{S::working, M::finish}, S::done},   {{S::working, M::stop}, S::done},
        {{S::done, M::back}, S::results},     {{S::done, M::next}, S::results},
    };
    for (const auto stage : kestrin::allFlowStages) {
        // Walking all pairs also covers the forbidden ones: a pair that is not in the table, such
        // as start with back, must give no stage. A new move therefore needs an entry in the table
        // above.
        for (const auto move : kestrin::allFlowMoves) {
            SCOPED_TRACE(testing::Message()
                         << "stage " << static_cast<int>(stage) << ", move " << static_cast<int>(move));
            const auto found = allowed.find({stage, move});
            EXPECT_EQ(kestrin::applying(stage, move),
                      found == allowed.end() ? std::nullopt : std::optional(found->second));
        }
    }
}

// A step count of zero or less is raised to 1, so the guide still has a page, and that page is
// also the last.
TEST(Onboarding, CountsAtLeastOnePage) {
    for (const std::int64_t steps : {0, -3}) {
        Onboarding guide(steps);
        EXPECT_EQ(guide.steps(), 1);
        EXPECT_EQ(guide.next(), Onboarding::Outcome::finished);
        EXPECT_EQ(guide.step(), 0);
    }
}

TEST(Onboarding, StepsForwardAndBack) {
    Onboarding guide(3);
    EXPECT_EQ(guide.next(), Onboarding::Outcome::moved);
    EXPECT_EQ(guide.step(), 1);
    EXPECT_EQ(guide.next(), Onboarding::Outcome::moved);
    EXPECT_EQ(guide.step(), 2);
    EXPECT_EQ(guide.next(), Onboarding::Outcome::finished);
    EXPECT_EQ(guide.step(), 2);
    // One call more than needed: from step 2 the first two reach 0 and the third must stay there.
    for (int i = 0; i < 3; ++i) guide.back();
    EXPECT_EQ(guide.step(), 0);
}
