/*
 * Checks the path of a counted confirmation: asking either runs its action at once or stores the
 * record as pending, and the pending record is later confirmed or dismissed. Records are told
 * apart by id, not by their fields. The last test covers the look of a dangerous button in its
 * enabled, pressed and reduced motion states.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <vector>

#include "KestrinUI/DoingPieces/CountedConfirm.h"
#include "KestrinUI/DoingPieces/DangerLook.h"
#include "KestrinUI/DoingPieces/PendingConfirm.h"

namespace {

using kestrin::ui::CountedConfirm;
using kestrin::ui::DangerLook;
using kestrin::ui::PendingConfirm;

// Only the count and the action vary; the title says 3 whatever the count. An empty action is fine
// for records that are never confirmed.
CountedConfirm removal(qint64 count, std::function<void()> run) {
    return CountedConfirm(count, QStringLiteral("Remove 3 apps?"), QStringLiteral("They go to the bin."),
                          QStringLiteral("Remove"), true, std::move(run));
}

TEST(CountedConfirm, AsksOnlyForMoreThanOneItem) {
    for (const qint64 count : {2, 1, 0, -1}) {
        SCOPED_TRACE(count);
        PendingConfirm pending;
        // An unrelated record is stored first, so that the test can tell whether asking replaced
        // it (count 2) or left it alone (1, 0 and -1).
        const CountedConfirm earlier = removal(5, {});
        pending.set(earlier);
        int runs = 0;
        const CountedConfirm confirm = removal(count, [&runs] { ++runs; });
        confirm.ask(pending);
        ASSERT_TRUE(pending.value());
        if (count > 1) {
            EXPECT_EQ(pending.id(), confirm.id);
            EXPECT_EQ(runs, 0);
        } else {
            EXPECT_EQ(pending.id(), earlier.id);
            EXPECT_EQ(runs, 1);
        }
    }
}

// Clearing must come before the run: clearing afterwards would wipe the follower that the action
// has just stored.
TEST(CountedConfirm, ConfirmClearsThePendingRecordBeforeRunningAndKeepsOneStoredByTheRun) {
    PendingConfirm pending;
    std::vector<bool> shownDuringRun;
    std::optional<CountedConfirm> follower;
    pending.set(removal(2, [&] {
        shownDuringRun.push_back(pending.shown());
        follower = removal(4, {});
        pending.set(follower);
    }));
    QSignalSpy changes(&pending, &PendingConfirm::changed);
    pending.confirm();
    EXPECT_EQ(shownDuringRun, std::vector<bool>{false});
    ASSERT_TRUE(pending.shown());
    EXPECT_EQ(pending.id(), follower->id);
    // One change comes from clearing the first record, the other from storing the follower; the
    // spy was attached after the first set.
    EXPECT_EQ(changes.count(), 2);

    int runs = 0;
    pending.set(removal(2, [&runs] { ++runs; }));
    pending.dismiss();
    EXPECT_FALSE(pending.shown());
    EXPECT_EQ(runs, 0);
    // After a dismissal nothing is pending, so confirming must not bring the dropped action back.
    pending.confirm();
    EXPECT_EQ(runs, 0);
}

TEST(CountedConfirm, RecordsWithEqualFieldsAreTwoConfirmations) {
    const auto first = removal(2, {});
    const auto second = removal(2, {});
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.id.size(), 36);

    PendingConfirm pending;
    QSignalSpy changes(&pending, &PendingConfirm::changed);
    pending.set(first);
    // Storing the record with the same id again is silent, which is why three sets give two
    // changes.
    pending.set(first);
    pending.set(second);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(pending.id(), second.id);
}

// Disabled wins over pressed: the look stays at 0.4 and full size. Reduced motion drops only the
// shrinking to 0.97, so a press still dims to 0.85.
TEST(DangerLook, DimsWhenDisabledAndShrinksWhenPressedUnlessMotionIsReduced) {
    struct Case {
        bool enabled, pressed, reduced;
        DangerLook look;
    };
    const Case cases[] = {
        {false, false, false, {0.4, 1}}, {false, true, false, {0.4, 1}}, {false, true, true, {0.4, 1}},
        {true, false, false, {1, 1}},    {true, false, true, {1, 1}},    {true, true, false, {0.85, 0.97}},
        {true, true, true, {0.85, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.pressed << c.reduced);
        EXPECT_EQ(DangerLook::of(c.enabled, c.pressed, c.reduced), c.look);
    }
}

}  // namespace
