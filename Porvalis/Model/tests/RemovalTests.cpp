#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "Platform/Log/LogStore.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "tests/support/HungMount.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::ids::tally;
constexpr const char* beacon = "com.quellmark.kestrin.beacon";

class Removal : public test::ModelTest {
protected:
    Removal() {
        shipped = [] {
            auto catalog = test::catalogOf({tally});
            catalog.apps.push_back(test::row(beacon, true));
            return catalog;
        };
        setup.trashDir = folders.work() / "Trash";
        fs::create_directories(*setup.trashDir);
    }

    // The model's log lines of this test, as "level message".
    std::vector<std::string> logged() const {
        std::vector<std::string> lines;
        for (const auto& entry : platform::LogStore::shared().entries()) {
            if (entry.subsystem == test::hubBundleId && entry.category == "install" && entry.time >= started)
                lines.push_back(entry.message);
        }
        return lines;
    }

    // A folder that cannot be made, whoever runs the test: its parent is a file.
    fs::path refusingFolder() {
        std::ofstream(folders.work() / "file") << "not a folder";
        return folders.work() / "file" / "Trash";
    }

    const std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
};

TEST_F(Removal, RemovesOnlyTheMakersAppsThatQuitAndMove) {
    const struct {
        const char* name;
        bool sealed;  // at the removal: the scan counted the copy while its seal held
        bool running;
        bool quits;
        bool trashRefuses;
        std::optional<Remover::Failure> failure;
        std::vector<std::string> asked;  // beyond the rescans
    } cases[] = {
        {"not sealed", false, false, true, false, Remover::Failure::notOurs(), {}},
        {"does not quit", true, true, false, false, Remover::Failure::didNotQuit(), {"isRunning", "quitApp"}},
        {"trash refuses", true, false, true, true, Remover::Failure::trashRefused(), {"isRunning"}},
        {"quits and moves", true, true, true, false, std::nullopt, {"isRunning", "quitApp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto app = install(tally, "1");
        store(PorvalisModel::notifiedUpdatesKey, {std::string(tally) + " 2.0"});
        system.isRunning = [&](const std::string&, const fs::path&) { return c.running; };
        system.quitApp = [&](const std::string&, const fs::path&) { return c.quits; };
        const auto model = makeModel();
        if (c.trashRefuses) ModelAccess::setTrashDir(*model, refusingFolder());
        model->rescan();
        settle();
        ASSERT_TRUE(model->installedCopy(tally));
        if (!c.sealed)
            std::ofstream(app / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo changed\n";
        ModelAccess::setJob(*model, tally, JobState::installed(app));
        system.clear();

        bool done = false;
        model->remove(tally, [&] { done = true; });
        EXPECT_TRUE(model->card(tally)->removing);
        // Before the rescan, the removal asks exactly what its case needs.
        background.drain();
        std::vector<std::string> asked;
        for (const auto& line : system.recorded()) asked.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(asked, c.asked);
        settle();
        EXPECT_TRUE(done);

        const auto card = model->card(tally);
        EXPECT_FALSE(card->removing);
        EXPECT_EQ(card->job, std::nullopt);
        EXPECT_EQ(fs::exists(app), c.failure.has_value());
        // A removed app's update notification leaves the screen with it, and so does that of a copy
        // whose seal broke, which the rescan after the removal no longer counts.
        EXPECT_EQ(std::ranges::count(system.recorded(), "withdrawUpdate " + std::string(tally) + " 2.0"),
                  c.failure && c.sealed ? 0 : 1);
        if (c.failure) {
            EXPECT_EQ(card->failure, Failure::remove(*c.failure));
            EXPECT_EQ(model->recent(), std::nullopt);
            EXPECT_EQ(logged().back(), std::string(tally) + " remove failed: " + c.failure->what());
        } else {
            EXPECT_EQ(card->installed, std::nullopt);
            EXPECT_EQ(card->failure, std::nullopt);
            EXPECT_EQ(model->recent(), GridLogic::Recent::removed("tally"));
            EXPECT_EQ(logged().back(),
                      std::string(tally) + " moved to " + (*setup.trashDir / "tally.app").string());
            scheduler->advance(5900ms);
            EXPECT_TRUE(model->recent());
            scheduler->advance(100ms);
            EXPECT_EQ(model->recent(), std::nullopt);
        }
    }
}

// A copy whose place stopped answering after the scan found it (a network mount whose server went
// away): the seal check meets it, the removal ends once the reader's bound is over with the folder
// named, and the card leaves "Moving to the Trash".
TEST_F(Removal, ARemovalThatMeetsAPlaceThatDoesNotAnswerEndsNamingTheFolder) {
    support::HungMount mount({.listed = {"Applications"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    install(tally);
    const auto model = makeModel();
    model->rescan();
    settle();
    const auto folder = mount.path() / "Applications";
    auto copy = *model->installedCopy(tally);
    copy.url = folder / "tally.app";
    ModelAccess::setCopies(*model, {{tally, {copy}}});
    model->rebuildCards();
    ASSERT_TRUE(model->allows(PorvalisModel::MenuAction::remove, tally));

    bool done = false;
    model->remove(tally, [&] { done = true; });
    EXPECT_TRUE(model->card(tally)->removing);
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(model->card(tally)->removing);
    EXPECT_EQ(model->card(tally)->failure, Failure::remove(Remover::Failure::notAnswering(folder)));
}

TEST_F(Removal, ASuccessAfterAFailureLeavesNoFailure) {
    const auto app = install(tally);
    system.quitApp = [](const std::string&, const fs::path&) { return false; };
    system.isRunning = [](const std::string&, const fs::path&) { return true; };
    const auto model = makeModel();
    model->rescan();
    settle();
    model->remove(tally);
    settle();
    EXPECT_EQ(model->card(tally)->failure, Failure::remove(Remover::Failure::didNotQuit()));

    system.quitApp = [](const std::string&, const fs::path&) { return true; };
    model->remove(tally);
    settle();
    EXPECT_EQ(model->card(tally)->failure, std::nullopt);
    EXPECT_FALSE(fs::exists(app));
}

TEST_F(Removal, AskingToRemoveNeedsAManagedCopyAndNotesWhetherItRuns) {
    install(tally);
    system.isRunning = [](const std::string&, const fs::path&) { return true; };
    const auto model = makeModel();
    model->requestRemove(tally);
    EXPECT_EQ(model->confirm(), std::nullopt);  // no copy known before a rescan
    model->rescan();
    settle();
    model->requestRemove(beacon);
    EXPECT_EQ(model->confirm(), std::nullopt);
    model->requestRemove(tally);
    settle();
    EXPECT_EQ(model->confirm(), PorvalisModel::Confirmation::remove(tally, true));

    // An app whose copy the hub only opens is not removed.
    ModelAccess::setOpenOnly(*model, {tally});
    model->rebuildCards();
    system.clear();
    model->remove(tally);
    settle();
    EXPECT_THAT(system.recorded(), IsEmpty());
}

// A menu or a confirmation left open while an update or an install starts, or a card still showing
// a copy a rescan no longer finds or that does not answer, can still ask to remove the app: the removal is
// refused, and nothing is asked of the app or moved.
TEST_F(Removal, NothingIsRemovedWhileTheAppIsBusyOrItsCopyIsGone) {
    const auto scripted = std::make_shared<test::ScriptedUpdates>();
    updates = scripted;
    const struct {
        const char* name;
        std::function<void(PorvalisModel&)> busy;
    } cases[] = {
        {"an update installs",
         [&](PorvalisModel& model) {
             model.runUpdate(tally);
             settle();
             scripted->waitingUpdates.back().progress(UpdateStatus::installing());
         }},
        {"a job installs",
         [](PorvalisModel& model) {
             ModelAccess::setJob(model, tally, JobState::installing());
             model.rebuildCards();
         }},
        {"the copies lost the app while its card still shows the copy",
         [](PorvalisModel& model) {
             ModelAccess::setCopies(model, {});
             ASSERT_TRUE(model.card(tally)->isManaged());
             // The menu and the page's Remove… ask the same rule, so they offer nothing either.
             EXPECT_FALSE(model.allows(PorvalisModel::MenuAction::remove, tally));
         }},
        {"the copy does not answer",
         [](PorvalisModel& model) {
             auto kept = *model.installedCopy(tally);
             kept.answers = false;
             ModelAccess::setCopies(model, {{tally, {kept}}});
             model.rebuildCards();
             // Nothing that needs its files is offered: neither Remove… nor Show in Folder.
             EXPECT_FALSE(model.allows(PorvalisModel::MenuAction::remove, tally));
             EXPECT_FALSE(model.allows(PorvalisModel::MenuAction::showInFinder, tally));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto app = install(tally);
        const auto model = makeModel();
        model->rescan();
        settle();
        c.busy(*model);
        system.clear();

        model->requestRemove(tally);
        bool done = false;
        model->remove(tally, [&] { done = true; });
        settle();
        EXPECT_TRUE(done);
        EXPECT_EQ(model->confirm(), std::nullopt);
        EXPECT_TRUE(fs::exists(app));
        EXPECT_TRUE(fs::is_empty(*setup.trashDir));
        EXPECT_THAT(system.recorded(), IsEmpty());
    }
}

TEST_F(Removal, AMenuBarAppsBannerStaysAndAnyOtherOpeningClearsIt) {
    const auto tallyApp = install(tally);
    const auto beaconApp = install(beacon);
    install("com.quellmark.kestrin.unlisted");
    system.isRunning = [](const std::string& id, const fs::path&) { return id == beacon; };
    const auto model = makeModel();
    model->rescan();
    settle();
    system.clear();

    model->open(beacon);
    settle();
    EXPECT_EQ(model->recent(), GridLogic::Recent::menuBar(beacon, "beacon"));
    scheduler->advance(60s);
    EXPECT_EQ(model->recent(), GridLogic::Recent::menuBar(beacon, "beacon"));
    model->open(tally);
    settle();
    EXPECT_EQ(model->recent(), std::nullopt);
    // Each opening completes and rescans; an app not in the catalog is not opened.
    model->open("com.quellmark.kestrin.unlisted");
    settle();
    std::vector<std::string> opened;
    for (const auto& line : system.recorded())
        if (line.starts_with("openApp")) opened.push_back(line);
    EXPECT_THAT(opened, ElementsAre("openApp " + beaconApp.string(), "openApp " + tallyApp.string()));
    EXPECT_EQ(runningAsked(), 4u);

    ModelAccess::setOpenOnly(*model, {tally});
    system.clear();
    model->open(tally);
    EXPECT_THAT(system.recorded(), ElementsAre("activate " + std::string(tally) + " " + tallyApp.string()));
}

// The banner says that the menu-bar app runs: a rescan begun after the opening that finds it not
// running ends it, on any page; a rescan begun before the opening says nothing of it.
TEST_F(Removal, AMenuBarAppsBannerEndsOnceARescanFindsTheAppNotRunning) {
    install(tally);
    install(beacon);
    bool runs = false;
    system.isRunning = [&](const std::string& id, const fs::path&) { return id == beacon && runs; };
    const auto model = makeModel();
    model->rescan();
    settle();
    const auto hint = GridLogic::Recent::menuBar(beacon, "beacon");

    model->rescan();
    model->open(beacon);
    background.drain();
    scheduler->runPosted();
    EXPECT_EQ(model->recent(), hint) << "the rescan begun before the opening";
    runs = true;
    settle();
    EXPECT_EQ(model->recent(), hint) << "found running";

    model->setDetail(tally);
    runs = false;
    model->rescan();
    settle();
    EXPECT_EQ(model->recent(), std::nullopt) << "quit";

    model->open(beacon);
    settle();
    EXPECT_EQ(model->recent(), std::nullopt) << "never ran";
}

class OtherCopy : public Removal {
protected:
    OtherCopy() {
        install(tally, "7");
        other = install(tally, "5", root() / "Old");
        model = makeModel();
        model->rescan();
        settle();
        system.clear();
    }
    fs::path other;
    std::unique_ptr<PorvalisModel> model;
};

TEST_F(OtherCopy, AnUnlistedCopyChangesNothing) {
    const auto before = logged().size();
    bool done = false;
    model->trashOtherCopy(tally, root() / "Elsewhere" / "tally.app", [&] { done = true; });
    model->trashOtherCopy("com.quellmark.kestrin.lumen", other);
    settle();
    EXPECT_TRUE(done);
    EXPECT_THAT(system.recorded(), IsEmpty());
    EXPECT_EQ(logged().size(), before);
    EXPECT_TRUE(fs::exists(other));
}

// A copy whose folder stopped answering after the scan found it (Downloads on a network mount whose
// server went away) can be moved neither by the hub nor in the file manager: once the move meets it,
// it is offered for nothing, as a copy that does not answer.
TEST_F(OtherCopy, ACopyWhoseFolderDoesNotAnswerIsOfferedForNothing) {
    support::HungMount mount({.listed = {"Downloads"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    auto stray = model->otherCopies().at(0).second;
    stray.url = mount.path() / "Downloads" / "tally.app";
    ModelAccess::setOtherCopies(*model, {{tally, stray}});
    model->trashOtherCopy(tally, stray.url);
    background.drain();
    scheduler->runPosted();
    EXPECT_THAT(model->otherCopies(), IsEmpty()) << "before the rescan the move asks for";
    EXPECT_THAT(model->otherCopyRefused(), IsEmpty());
    EXPECT_EQ(logged().back(),
              std::string(tally) + " other copy " + stray.url.string() + " not moved: notAnswering");
}

TEST_F(OtherCopy, ARefusedPathIsRememberedUntilAMoveOfItSucceeds) {
    ModelAccess::setTrashDir(*model, refusingFolder());
    model->trashOtherCopy(tally, other);
    settle();
    EXPECT_THAT(model->otherCopyRefused(), ElementsAre(other.string()));
    EXPECT_EQ(logged().back(),
              std::string(tally) + " other copy " + other.string() + " not moved: trashRefused");
    EXPECT_EQ(model->otherCopies().size(), 1u);
    EXPECT_EQ(model->card(tally)->failure, std::nullopt);

    ModelAccess::setTrashDir(*model, setup.trashDir);
    model->trashOtherCopy(tally, other);
    settle();
    EXPECT_THAT(model->otherCopyRefused(), IsEmpty());
    EXPECT_EQ(logged().back(), std::string(tally) + " other copy " + other.string() + " moved to " +
                                   (*setup.trashDir / "tally.app").string());
    EXPECT_THAT(model->otherCopies(), IsEmpty());
    EXPECT_EQ(model->recent(), GridLogic::Recent::otherCopyTrashed("tally"));
    EXPECT_TRUE(model->card(tally)->installed);
}

}  // namespace
}  // namespace porvalis
