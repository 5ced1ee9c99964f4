#include <gtest/gtest.h>
#include <QSignalSpy>
#include <chrono>
#include <vector>

#include "KestrinUI/DoingPieces/Announce.h"
#include "KestrinUI/DoingPieces/UndoLineController.h"
#include "tests/support/ManualScheduler.h"

namespace {

using kestrin::ui::ManualScheduler;
using kestrin::ui::UndoLineController;
using kestrin::ui::UndoNote;
namespace Announce = kestrin::ui::Announce;
using namespace std::chrono_literals;

class UndoLineControllerTest : public testing::Test {
protected:
    void SetUp() override {
        line = std::make_unique<UndoLineController>(clock);
        Announce::observer() = [this](const QString& text) { heard.push_back(text); };
    }
    void TearDown() override { Announce::observer() = nullptr; }

    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    std::unique_ptr<UndoLineController> line;
    std::vector<QString> heard;
};

TEST_F(UndoLineControllerTest, AReplacingNoteLivesItsFullLifetimeAndTheOldTimerDoesNothing) {
    const UndoNote first(QStringLiteral("Removed 3 apps."), {});
    line->setNote(first);
    clock->advance(4s);
    const UndoNote second(QStringLiteral("Removed 3 apps."), {});
    EXPECT_FALSE(first == second);
    line->setNote(second);
    EXPECT_EQ(heard, (std::vector<QString>{first.text, second.text}));

    clock->advance(2s);
    ASSERT_TRUE(line->note()) << "the first note's time has passed";
    EXPECT_EQ(line->noteId(), second.id);
    clock->advance(4s - 1ms);
    EXPECT_TRUE(line->shown());
    clock->advance(1ms);
    EXPECT_FALSE(line->shown());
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

    line->setNote(UndoNote(QStringLiteral("Moved."), {}));
    line->clear();
    const UndoNote later(QStringLiteral("Renamed."), {});
    clock->advance(3s);
    line->setNote(later);
    clock->advance(3s);
    EXPECT_EQ(line->noteId(), later.id) << "a cleared note's timer is called off";
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(UndoLineControllerTest, OffScreenNothingIsAnnouncedButTheNoteStillExpires) {
    line->setOffscreen(true);
    line->setNote(UndoNote(QStringLiteral("Renamed."), {}));
    EXPECT_TRUE(heard.empty());
    clock->advance(6s - 1ms);
    EXPECT_TRUE(line->shown());
    clock->advance(1ms);
    EXPECT_FALSE(line->shown());
}

}  // namespace
