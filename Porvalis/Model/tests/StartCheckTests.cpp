#include "Porvalis/Model/StartCheck.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <thread>

#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/BundleJudgement.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/WriteHolder.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
namespace copy = kestrin::Copy::Porvalis;
using namespace std::chrono_literals;
using test::ids::tally;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// One catalog app, its updates scripted; each test installs its copy where it needs it.
class StartCheckTest : public test::ModelTest {
protected:
    StartCheckTest() {
        updates = scripted;
        shipped = [] { return test::catalogOf({tally}); };
    }

    // Opens or updates the app, as the card, the tray, OpenApp or the notification asks, and
    // answers how an open ended (none for an update).
    std::optional<OpenOutcome> ask(PorvalisModel& model, bool update) {
        std::optional<OpenOutcome> outcome;
        if (update) {
            model.update(tally);
        } else {
            model.open(tally, [&](OpenOutcome ended) { outcome = ended; });
        }
        settle();
        return outcome;
    }

    // Asks for an open or an update and checks that nothing started or was updated, and that the
    // window said why: `openText` for an open, which ended `why`, `updateText` for an update.
    void expectRefused(PorvalisModel& model, bool update, OpenOutcome why, const std::string& openText,
                       const std::string& updateText) {
        system.clear();
        const auto outcome = ask(model, update);
        const auto recorded = system.recorded();
        EXPECT_THAT(recorded, Not(Contains(StartsWith("openApp"))));
        EXPECT_THAT(scripted->updated, IsEmpty());
        if (update) {
            EXPECT_THAT(recorded, Contains("refuseOpen " + updateText));
        } else {
            EXPECT_EQ(outcome, why);
            EXPECT_THAT(recorded, Contains("refuseOpen " + openText));
        }
    }

    const std::shared_ptr<test::ScriptedUpdates> scripted = std::make_shared<test::ScriptedUpdates>();
};

// Every entry under `tree`, the tree itself included, handed to another user.
void handToAnotherUser(const fs::path& tree) {
    constexpr uid_t nobody = 65534;
    EXPECT_EQ(::lchown(tree.c_str(), nobody, nobody), 0) << tree;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        EXPECT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
}

// The scan decides once who can change each copy, and its answer ages until the next scan: right
// before a start and an update the copy is asked again, whatever trust the scan gave it. One that
// another user can change now is neither started nor updated, and the window says why.
TEST_F(StartCheckTest, ACopyOthersCanChangeSinceTheScanIsNeitherOpenedNorUpdated) {
    const bool asRoot = ::geteuid() == 0;
    const auto usual = setup;
    const auto sticky = folders.work() / "sticky";
    const auto everyoneWrites = [](const fs::path& app) {
        fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                        fs::perm_options::add);
    };
    const struct {
        const char* name;
        // Where the copy is installed; may change the set-up, before the model is made.
        std::function<fs::path()> folder;
        std::function<void(const fs::path& app)> change;
        InstalledCopy::Trust trust;  // as the scan finds it
        bool needsRoot = false;
    } cases[] = {
        {"the Applications folder, its program then made writable by everyone", [&] { return root(); },
         everyoneWrites, InstalledCopy::Trust::lasting},
        {"Downloads, its program then made writable by everyone, its bytes unchanged",
         [&] { return folders.home() / "Downloads"; }, everyoneWrites, InstalledCopy::Trust::seal},
        {"below a sticky folder, where another user made the user's folder again once it was gone",
         [&] {
             fs::create_directories(sticky / "mine");
             fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
             setup.root = sticky / "mine";
             setup.scanFolders = {setup.root};
             return setup.root;
         },
         [&](const fs::path& app) {
             fs::remove_all(sticky / "mine");
             install(tally, "1", sticky / "mine");
             handToAnotherUser(sticky / "mine");
             ASSERT_TRUE(fs::exists(app));
         },
         InstalledCopy::Trust::place, true},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        for (const bool update : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (update ? ", update" : ", open"));
            if (c.needsRoot && !asRoot) {
                skipped = true;
                continue;
            }
            setup = usual;
            const auto folder = c.folder();
            const auto app = platform::resolvedPath(install(tally, "1", folder));
            const auto model = makeModel();
            model->rescan();
            settle();
            ASSERT_TRUE(model->installedCopy(tally));
            ASSERT_EQ(model->installedCopy(tally)->url, app);
            ASSERT_EQ(model->installedCopy(tally)->trust, c.trust);
            ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
            model->rebuildCards();

            c.change(app);
            expectRefused(*model, update, OpenOutcome::othersCanChange,
                          copy::openOthersCanChange("tally", copy::place(app)),
                          copy::updateOthersCanChange("tally", copy::place(app)));
            if (update) {
                EXPECT_FALSE(model->isBusy());
            }
            fs::remove_all(folder);
        }
    }
    setup = usual;
    if (skipped) GTEST_SKIP() << "the row where another user makes the folder again needs root";
}

// The check before a start asks the seal of every copy, in an install root too, and judges it as
// the scan does. Neither a program changed in place, nor a changed copy (`cp -a`) moved into the
// installed one's place, nor another of the user's folders put at the copy's name with the copy's
// files moved into it and its program rewritten starts or updates; a copy once writable by others
// stays refused once its modes are put back.
TEST_F(StartCheckTest, ACopyThatIsNotAsItsMakerSealedItNeverStartsWhereverItLies) {
    const auto program = [](const fs::path& app) { return app / "Contents" / "MacOS" / "Sample"; };
    const auto leaveAMark = [&](const fs::path& app) {
        std::ofstream(program(app), std::ios::app) << "touch " << (folders.work() / "ran").string() << "\n";
    };
    const struct {
        const char* name;
        std::function<void(PorvalisModel& model, const fs::path& app)> change;
        OpenOutcome why;
    } cases[] = {
        {"a program changed in place", [&](PorvalisModel&, const fs::path& app) { leaveAMark(app); },
         OpenOutcome::changed},
        {"a changed copy moved into the installed one's place",
         [&](PorvalisModel&, const fs::path& app) {
             const auto copied = folders.work() / "copied.app";
             fs::copy(app, copied, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
             leaveAMark(copied);
             fs::remove_all(app);
             fs::rename(copied, app);
         },
         OpenOutcome::changed},
        {"another of the user's folders put at the copy's name",
         [&](PorvalisModel&, const fs::path& app) {
             const auto other = folders.work() / "other.app";
             fs::create_directory(other);
             fs::rename(app / "Contents", other / "Contents");
             leaveAMark(other);
             fs::remove(app);
             fs::rename(other, app);
         },
         OpenOutcome::changed},
        {"a copy once writable by others, its modes put back",
         [&](PorvalisModel& model, const fs::path& app) {
             const auto counted = *model.installedCopy(tally);
             fs::permissions(program(app), fs::perms::others_write, fs::perm_options::add);
             ask(model, false);
             fs::permissions(program(app), fs::perms::others_write, fs::perm_options::remove);
             // The check is asked of the copy as the scan before the change counted it.
             ModelAccess::setCopies(model, {{tally, {counted}}});
             ModelAccess::setUpdate(model, tally, UpdateStatus::available("2.0"));
             model.rebuildCards();
         },
         OpenOutcome::othersCouldChange},
    };
    for (const auto& c : cases) {
        for (const bool update : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (update ? ", update" : ", open"));
            fs::remove_all(root());
            const auto app = platform::resolvedPath(install(tally));
            const auto model = makeModel();
            model->rescan();
            settle();
            ASSERT_TRUE(model->installedCopy(tally));
            ASSERT_EQ(model->installedCopy(tally)->url, app);
            ASSERT_NE(model->installedCopy(tally)->trust, InstalledCopy::Trust::seal);
            ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
            model->rebuildCards();

            c.change(*model, app);
            const auto place = copy::place(app);
            if (c.why == OpenOutcome::changed) {
                expectRefused(*model, update, c.why, copy::openRefused("tally", place),
                              copy::updateRefused("tally", place));
            } else {
                expectRefused(*model, update, c.why, copy::openOthersCouldChange("tally", place),
                              copy::updateOthersCouldChange("tally", place));
            }
            EXPECT_FALSE(fs::exists(folders.work() / "ran"));
        }
    }
}

// A copy with a file some process holds open for writing or mapped writable may change at any time
// without its change time moving: it neither starts nor counts, whether the writer was there when its
// record was made or came after it, and its card and the window say so, across a restart too, until
// the writer is gone.
TEST_F(StartCheckTest, ACopyWhoseFileAProcessHoldsForWritingNeitherStartsNorCounts) {
    const struct {
        const char* name;
        std::optional<support::WriteHolder::Way> way;
        bool beforeTheScan;  // else after it, found by the check before the start
        bool refused;
    } cases[] = {
        {"no writer", std::nullopt, false, false},
        {"a descriptor kept open for writing while the record is made", support::WriteHolder::Way::descriptor,
         true, true},
        // The copy is no other account's to change, so that writer is this user's own, and the record
        // stands while nothing is stored: the start runs what was hashed.
        {"a descriptor opened after the record, nothing stored", support::WriteHolder::Way::descriptor, false,
         false},
        {"a file mapped writable by another process after the record, a page stored",
         support::WriteHolder::Way::mappingInAnotherProcess, false, true},
        {"a file mapped writable by another process while the record is made",
         support::WriteHolder::Way::mappingInAnotherProcess, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto app = platform::resolvedPath(install(tally));
        const auto place = copy::place(app);
        std::unique_ptr<support::WriteHolder> holder;
        const auto hold = [&] {
            if (!c.way) return;
            holder = std::make_unique<support::WriteHolder>(app / "Contents" / "MacOS" / "Sample", *c.way);
            ASSERT_TRUE(holder->holds());
        };
        if (c.beforeTheScan) hold();
        auto model = makeModel();
        model->rescan();
        settle();
        if (!c.beforeTheScan) {
            ASSERT_TRUE(model->installedCopy(tally));
            // A store in the tick the program was last stamped in would keep its change time, which
            // the record's settled listing rules out on a real clock.
            const auto stamped = fs::last_write_time(app / "Contents" / "MacOS" / "Sample");
            while (fs::file_time_type::clock::now() < stamped + std::chrono::milliseconds(20))
                std::this_thread::yield();
            hold();
        }
        if (!c.refused) {
            EXPECT_EQ(ask(*model, false), OpenOutcome::started);
            continue;
        }
        for (const bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "restarted" : "as it runs");
            expectRefused(*model, false, OpenOutcome::heldForWriting,
                          copy::openHeldForWriting("tally", place), {});
            settle();
            EXPECT_FALSE(model->installedCopy(tally));
            ASSERT_TRUE(model->card(tally)->refused);
            EXPECT_EQ(model->card(tally)->refused->why, CardInput::Refused::Why::heldForWriting);
            EXPECT_EQ(model->cardView(tally)->detailLine, copy::cardHeldCopyDetail(place));
            model.reset();
            model = makeModel();
            model->rescan();
            settle();
        }
        holder.reset();
        model->rescan();
        settle();
        ASSERT_TRUE(model->installedCopy(tally)) << "counted again once the writer is gone";
        EXPECT_EQ(ask(*model, false), OpenOutcome::started);
    }
}

// An unchanged copy in an install root is answered from the scan's record of its items, kept
// across launches: neither the check before a start nor the first scan of another model hashes it.
TEST_F(StartCheckTest, AnUnchangedCopyIsAnsweredFromTheRecordWithoutAHash) {
    const auto app = platform::resolvedPath(install(tally));
    int checks = 0;
    // A clock a second ahead: the copy just installed counts as settled, so its record is kept.
    const auto ahead = [] {
        auto now = SealedCopies::stampClock();
        ++now.tv_sec;
        return now;
    };
    const auto counted = [&] {
        return std::make_shared<SealedCopies>(
            [&](const fs::path& bundle, const std::string& id) {
                ++checks;
                return CodeCheck::holdsSeal(bundle, id);
            },
            &CodeCheck::signsAs, ahead,
            SealedCopies::Kept{setup.sealedFile,
                               platform::Logger("com.quellmark.kestrin.porvalis.tests", "seals")});
    };
    seals = counted();
    auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(checks, 1);
    EXPECT_EQ(ask(*model, false), OpenOutcome::started);
    EXPECT_THAT(system.recorded(), Contains("openApp " + app.string()));
    EXPECT_EQ(checks, 1);

    model.reset();
    seals = counted();
    model = makeModel();
    model->rescan();
    settle();
    ASSERT_TRUE(model->installedCopy(tally));
    EXPECT_EQ(checks, 1) << "the record was kept across launches";
}

// A copy in an install root whose seal does not hold is refused at the rescan: its card says it was
// changed after its maker signed it, it gets no launcher entry, and Move to Trash moves it to the
// Trash whatever its seal says, asking first as Remove does.
TEST_F(StartCheckTest, ARefusedCopyWhoseSealFailsGoesToTheTrash) {
    const auto app = platform::resolvedPath(install(tally));
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_TRUE(model->installedCopy(tally));
    const auto entry = folders.data() / "applications" / (std::string(tally) + ".desktop");
    ASSERT_TRUE(fs::exists(entry));
    std::ofstream(app / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo changed\n";
    expectRefused(*model, false, OpenOutcome::changed, copy::openRefused("tally", copy::place(app)), {});

    settle();
    EXPECT_FALSE(model->installedCopy(tally));
    ASSERT_TRUE(model->card(tally)->refused);
    EXPECT_EQ(model->card(tally)->refused->why, CardInput::Refused::Why::changed);
    EXPECT_EQ(model->cardView(tally)->detailLine, copy::cardChangedCopyDetail(copy::place(app)));
    EXPECT_FALSE(fs::exists(entry));
    // It holds the app's name in the root: the install could only fail, so the card, its page and the
    // menus offer its move to the Trash instead, and the header counts it as the card does.
    EXPECT_FALSE(model->allows(PorvalisModel::MenuAction::install, tally));
    EXPECT_EQ(model->handledCopy(tally), app);
    EXPECT_TRUE(model->allows(PorvalisModel::MenuAction::remove, tally));
    EXPECT_EQ(GridLogic::header(model->cards()), copy::header(0, 0));

    trashAsOffered(*model, tally);
    EXPECT_FALSE(fs::exists(app));
    EXPECT_FALSE(model->card(tally)->refused);
    EXPECT_FALSE(model->card(tally)->failure);
}

// The check before a start refuses a copy for good until a rescan says otherwise: the card says so
// at once, and Move to Trash confirmed before the rescan the refusal began has landed moves the copy,
// as the card then refuses it, rather than asking its broken seal whether it is the hub's.
TEST_F(StartCheckTest, ACopyRefusedAtItsStartGoesToTheTrashBeforeTheRescanLands) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        CardInput::Refused::Why why;
    } cases[] = {
        {"its seal fails",
         [](const fs::path& app) {
             std::ofstream(app / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo changed\n";
         },
         CardInput::Refused::Why::changed},
        {"others can change it",
         [](const fs::path& app) {
             fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                             fs::perm_options::add);
         },
         CardInput::Refused::Why::othersCanChange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = platform::resolvedPath(install(tally));
        const auto model = makeModel();
        model->rescan();
        settle();
        ASSERT_TRUE(model->installedCopy(tally));
        c.change(app);
        system.clear();
        model->open(tally);
        step();
        ASSERT_EQ(system.offers.size(), 1u) << "the check has refused the copy";
        EXPECT_FALSE(model->installedCopy(tally));
        ASSERT_TRUE(model->card(tally)->refused);
        EXPECT_EQ(model->card(tally)->refused->why, c.why);
        EXPECT_EQ(model->handledCopy(tally), app);

        model->remove(tally);
        settle();
        EXPECT_FALSE(fs::exists(app));
        EXPECT_FALSE(model->card(tally)->failure);
    }
}

// A copy kept from the last scan because its place did not answer then is neither opened nor
// updated, and nothing waits on its place to say so: the window names the folder.
TEST_F(StartCheckTest, AKeptCopyWhosePlaceDidNotAnswerIsNeitherOpenedNorUpdated) {
    auto looks = std::make_shared<std::atomic<int>>(0);
    startCheck = std::make_shared<StartCheck>(
        [looks](const fs::path& bundle) {
            ++*looks;
            return platform::judgeBundle(bundle);
        },
        platform::PlaceReader(platform::PlaceReader::disk(), 1min));
    const auto app = platform::resolvedPath(install(tally));
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "open");
        const auto model = makeModel();
        model->rescan();
        settle();
        InstalledCopy kept{app, "1.0", "1", false, InstalledCopy::Trust::lasting, root()};
        kept.answers = false;
        ModelAccess::setCopies(*model, {{tally, {kept}}});
        ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
        model->rebuildCards();
        expectRefused(*model, update, OpenOutcome::unanswered, copy::openUnanswered("tally", root()),
                      copy::updateUnanswered("tally", root()));
    }
    EXPECT_EQ(*looks, 0);
}

// A check whose place does not answer (a network mount whose server went away) refuses the copy
// once its wait is over, and holds one thread however often the user asks: asks made while it
// waits join it, and asks made after it gave up meet the same hung look and are refused at once.
TEST_F(StartCheckTest, ACheckThatDoesNotAnswerRefusesAndHoldsOneThread) {
    struct Held {
        std::latch release{1};
        std::atomic<int> looks{0};
        std::atomic<bool> ended{false};
    };
    const auto held = std::make_shared<Held>();
    // Short: every wait of this test ends with the look still held.
    startCheck = std::make_shared<StartCheck>(
        [held](const fs::path& bundle) {
            ++held->looks;
            held->release.wait();
            held->ended = true;
            return platform::judgeBundle(bundle);
        },
        platform::PlaceReader(platform::PlaceReader::disk(), 20ms));
    const auto app = platform::resolvedPath(install(tally));
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(model->installedCopy(tally)->url, app);

    std::vector<OpenOutcome> outcomes;
    const auto record = [&](OpenOutcome outcome) { outcomes.push_back(outcome); };
    model->open(tally, record);
    model->open(tally, record);
    EXPECT_EQ(background.drain(), 1u) << "the second ask joined the first";
    scheduler->runPosted();
    model->open(tally, record);
    ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
    model->rebuildCards();
    system.clear();
    model->update(tally);
    settle();
    EXPECT_EQ(outcomes, std::vector<OpenOutcome>(3, OpenOutcome::unanswered));
    EXPECT_EQ(held->looks, 1);
    EXPECT_THAT(system.recorded(), Contains("refuseOpen " + copy::updateUnanswered("tally", root())));
    EXPECT_THAT(scripted->updated, IsEmpty());

    // Once the place answers, the app starts again.
    held->release.count_down();
    ASSERT_TRUE(support::eventually([&] { return held->ended.load(); }));
    outcomes.clear();
    ASSERT_TRUE(runUntil([&] {
        if (outcomes.empty() || outcomes.back() != OpenOutcome::started) model->open(tally, record);
        return !outcomes.empty() && outcomes.back() == OpenOutcome::started;
    }));
}

// An update the check before it refused stays on offer while the copy counts: the card, the count,
// the badge and the notification agree, and Update works once the cause is mended. When the copy
// stops counting (others can change it), the rescan after the refusal drops all of them together.
TEST_F(StartCheckTest, ARefusedUpdateStaysOnOfferWhileTheCopyCounts) {
    const auto app = platform::resolvedPath(install(tally));
    const auto program = app / "Contents" / "MacOS" / "Sample";
    const struct {
        const char* name;
        std::function<void(PorvalisModel& model)> refuse;
        bool counts;  // the copy still counts after the refusal
    } cases[] = {
        {"its folder does not answer",
         [&](PorvalisModel& model) {
             InstalledCopy kept{app, "1.0", "1", false, InstalledCopy::Trust::lasting, root()};
             kept.answers = false;
             ModelAccess::setCopies(model, {{tally, {kept}}});
         },
         true},
        {"others can change it",
         [&](PorvalisModel&) { fs::permissions(program, fs::perms::others_write, fs::perm_options::add); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(program, fs::perms::others_write, fs::perm_options::remove);
        store(PorvalisModel::notifiedUpdatesKey, nlohmann::json::array());
        system.clear();
        scripted->updated.clear();
        const auto model = makeModel();
        model->rescan();
        settle();
        model->checkUpdates(true);
        scripted->answerProbes(
            [](const std::string&) { return ProbeResult::found(UpdateStatus::available("2.0")); });
        settle();
        ASSERT_THAT(system.recorded(), Contains("notifyUpdate " + std::string(tally) + " tally 2.0"));

        c.refuse(*model);
        system.clear();
        model->update(tally);
        settle();
        ASSERT_THAT(system.recorded(), Contains(StartsWith("refuseOpen ")));
        EXPECT_FALSE(model->isBusy());
        const auto offered = c.counts ? std::optional(UpdateStatus::available("2.0")) : std::nullopt;
        EXPECT_EQ(model->card(tally)->update, offered);
        EXPECT_EQ(std::holds_alternative<CardView::Control::Update>(model->cardView(tally)->control.value),
                  c.counts);
        EXPECT_EQ(GridLogic::updateCount(model->cards()), c.counts ? 1 : 0);
        EXPECT_EQ(model->badgeText(), c.counts ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_EQ(badges.back(), c.counts ? std::optional<QString>("1") : std::nullopt);
        const auto withdrawn = "withdrawUpdate " + std::string(tally) + " 2.0";
        if (c.counts) {
            EXPECT_THAT(system.recorded(), Not(Contains(withdrawn)));
            // The rescan after the refusal found the folder answering again.
            model->update(tally);
            settle();
            EXPECT_THAT(scripted->updated, ElementsAre(tally));
            scripted->finishUpdate(UpdateOutcome::done);
            settle();
        } else {
            EXPECT_THAT(system.recorded(), Contains(withdrawn));
            EXPECT_THAT(scripted->updated, IsEmpty());
        }
    }
}

}  // namespace
}  // namespace porvalis
