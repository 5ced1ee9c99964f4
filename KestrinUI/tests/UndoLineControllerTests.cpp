#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <vector>

#include "KestrinUI/DoingPieces/Announce.h"
#include "KestrinUI/DoingPieces/UndoLineController.h"

namespace {

using kestrin::ui::OneShot;
using kestrin::ui::UndoLineController;
using kestrin::ui::UndoNote;
namespace Announce = kestrin::ui::Announce;

// A clock the test plays: every armed timer is kept, so the test can also fire one the line has
// already replaced or cancelled, as a late timer would.
class FakeClock : public OneShot {
public:
    struct Armed {
        double at;
        double seconds;
        std::function<void()> fire;
    };
    double now = 0;
    std::vector<Armed> armed;
    int cancels = 0;

    void schedule(double seconds, std::function<void()> fire) override {
        armed.push_back({now, seconds, std::move(fire)});
    }
    void cancel() override { ++cancels; }
};

class UndoLineControllerTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeClock>();
        clock = owned.get();
        line = std::make_unique<UndoLineController>(std::move(owned));
        Announce::observer() = [this](const QString& text) { heard.push_back(text); };
    }
    void TearDown() override { Announce::observer() = nullptr; }

    FakeClock* clock = nullptr;
    std::unique_ptr<UndoLineController> line;
    std::vector<QString> heard;
};

TEST_F(UndoLineControllerTest, AReplacingNoteLivesItsFullLifetimeAndTheOldTimerDoesNothing) {
    const UndoNote first(QStringLiteral("Removed 3 apps."), {});
    line->setNote(first);
    clock->now = 4;
    const UndoNote second(QStringLiteral("Removed 3 apps."), {});
    EXPECT_FALSE(first == second);
    line->setNote(second);

    ASSERT_EQ(clock->armed.size(), 2u);
    EXPECT_EQ(clock->armed[1].at, 4);
    EXPECT_EQ(clock->armed[1].seconds, UndoNote::lifetime);
    EXPECT_EQ(clock->cancels, 1);
    EXPECT_EQ(heard, (std::vector<QString>{first.text, second.text}));

    clock->armed[0].fire();
    ASSERT_TRUE(line->note());
    EXPECT_EQ(line->noteId(), second.id);
    clock->armed[1].fire();
    EXPECT_FALSE(line->shown());
    EXPECT_EQ(clock->cancels, 2);
}

TEST_F(UndoLineControllerTest, UndoClearsTheNoteThenRunsOnce) {
    std::vector<bool> shownDuringUndo;
    line->setNote(
        UndoNote(QStringLiteral("Moved to the bin."), [&] { shownDuringUndo.push_back(line->shown()); }));
    QSignalSpy changes(line.get(), &UndoLineController::changed);
    line->undo();
    line->undo();
    EXPECT_EQ(shownDuringUndo, std::vector<bool>{false});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clock->cancels, 1);

    line->setNote(UndoNote(QStringLiteral("Moved."), {}));
    line->clear();
    EXPECT_EQ(clock->cancels, 2);
    clock->armed.back().fire();
    EXPECT_FALSE(line->shown());
}

TEST_F(UndoLineControllerTest, OffScreenNothingIsAnnouncedButTheNoteStillExpires) {
    line->setOffscreen(true);
    line->setNote(UndoNote(QStringLiteral("Renamed."), {}));
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(clock->armed.size(), 1u);
    EXPECT_EQ(clock->armed[0].seconds, 6.0);
    clock->armed[0].fire();
    EXPECT_FALSE(line->shown());
}

TEST(OneShot, ASecondScheduleReplacesTheFirstAndCancelDisarms) {
    OneShot clock;
    std::vector<int> fired;
    clock.schedule(0.01, [&] { fired.push_back(1); });
    clock.schedule(0.02, [&] { fired.push_back(2); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fired.empty(); }, 5000));
    clock.schedule(0.01, [&] { fired.push_back(3); });
    clock.cancel();
    // A precise timer due after the cancelled one: Qt fires due timers in order, so by the time
    // this one has fired the cancelled one would have too.
    QObject context;
    bool later = false;
    QTimer::singleShot(20, Qt::PreciseTimer, &context, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_EQ(fired, std::vector<int>{2});
}

}  // namespace
