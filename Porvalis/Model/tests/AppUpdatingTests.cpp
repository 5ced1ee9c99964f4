/*
 * Checks that probe results compare by value, and that the updater stub runs its callbacks before
 * each call returns, so the captured answers can be read on the next line without an event loop.
 */
#include <gmock/gmock.h>

#include <optional>

#include "Porvalis/Model/tests/NoUpdates.h"

namespace porvalis {
namespace {

TEST(ProbeResult, EqualOnlyInCaseAndStatus) {
    // The first two share a case and differ only in the version of their status.
    const ProbeResult values[] = {
        ProbeResult::found(UpdateStatus::available("2.0")),
        ProbeResult::found(UpdateStatus::available("2.1")),
        ProbeResult::none(),
        ProbeResult::notConfigured(),
        ProbeResult::offline(),
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        for (std::size_t j = 0; j < std::size(values); ++j) {
            SCOPED_TRACE(testing::Message() << i << " against " << j);
            EXPECT_EQ(values[i] == values[j], i == j);
        }
    }
    // The loop's equal pairs compare an object with itself; this compares two built separately.
    EXPECT_EQ(ProbeResult::found(UpdateStatus::available("2.0")),
              ProbeResult::found(UpdateStatus::available("2.0")));
}

TEST(NoUpdates, AnswersBeforeReturningWhateverWasRefused) {
    NoUpdates updates;
    for (const auto& refused :
         {std::set<std::string>{}, std::set<std::string>{"com.quellmark.kestrin.tally"}}) {
        updates.setRefused(refused);
        // Declared anew on each pass: a callback that never ran leaves it empty, which equals no
        // result.
        std::optional<ProbeResult> probed;
        updates.probe("com.quellmark.kestrin.tally", "/Applications/Tally.app",
                      [&](ProbeResult r) { probed = r; });
        EXPECT_EQ(probed, ProbeResult::notConfigured());

        std::optional<UpdateOutcome> outcome;
        int progress = 0;
        updates.update(
            "com.quellmark.kestrin.tally", "/Applications/Tally.app",
            [&](const UpdateStatus&) { ++progress; }, [](std::function<void()> ended) { ended(); },
            [&](UpdateOutcome o) { outcome = o; });
        EXPECT_EQ(outcome, UpdateOutcome::failed);
        EXPECT_EQ(progress, 0);
    }
}

}  // namespace
}  // namespace porvalis
