#include <gmock/gmock.h>

#include <QSignalSpy>
#include <utility>
#include <vector>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/Files.h"
#include "tests/support/HungMount.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

using test::ids::lumen;
using test::ids::tally;

using Cards = test::ModelTest;

// A catalog of `ids` whose apps can all be installed.
PorvalisCatalog installable(const std::vector<std::string>& ids) {
    auto catalog = test::catalogOf(ids);
    for (auto& row : catalog.apps)
        row.download =
            PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/a.zip"),
                                      PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
    return catalog;
}

std::vector<std::string> cardIds(const PorvalisModel& model) {
    std::vector<std::string> ids;
    for (const auto& card : model.cards()) ids.push_back(card.row.id);
    return ids;
}

TEST_F(Cards, TheHubsOwnCardComesFirstOnlyWhileANewerPorvalisIsKnown) {
    shipped = [] { return test::catalogOf({tally, lumen}); };
    const auto model = makeModel();
    EXPECT_THAT(cardIds(*model), ElementsAre(tally, lumen));
    EXPECT_FALSE(model->card(PorvalisModel::hubId));

    ModelAccess::setFeedNewer(*model, "2.0");
    model->rebuildCards();
    EXPECT_THAT(cardIds(*model), ElementsAre(PorvalisModel::hubId, tally, lumen));
    const auto hub = model->card(PorvalisModel::hubId);
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->isHub);
    EXPECT_EQ(hub->update, UpdateStatus::available("2.0"));
    EXPECT_EQ(hub->row.line, kestrin::Copy::Porvalis::hubLine());
    EXPECT_EQ(hub->row.url.absoluteString(), "https://quellmark.example/porvalis");
    ASSERT_TRUE(hub->installed);
    EXPECT_TRUE(hub->installed->running);
    EXPECT_EQ(model->badgeText(), "1");

    ModelAccess::setFeedNewer(*model, std::nullopt);
    model->rebuildCards();
    EXPECT_THAT(cardIds(*model), ElementsAre(tally, lumen));
}

// A restarted hub shows the catalog it last showed, and tells nothing the installed copies decide
// before it has scanned them: neither "Coming soon" from the shipped catalog nor "not installed".
TEST_F(Cards, NoStateIsToldBeforeTheFirstScan) {
    shipped = [] { return test::catalogOf({tally, lumen}); };
    fs::create_directories(setup.lastGood.parent_path());
    support::write(setup.lastGood, test::catalogText({tally, lumen}, 1,
                                                     {{"download",
                                                       {{"url", "https://quellmark.example/a.zip"},
                                                        {"kind", "zip"},
                                                        {"bytes", 1000},
                                                        {"sha256", std::string(64, '0')}}}}));
    install(tally);
    const auto model = makeModel();
    EXPECT_FALSE(model->scanned());
    for (const auto& id : {tally, lumen}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(model->card(id));
        EXPECT_TRUE(model->card(id)->row.download) << "the last good catalog";
        CardView unknown;
        unknown.accessibilityValue = model->card(id)->row.line;
        EXPECT_EQ(model->cardView(id), unknown);
    }
    EXPECT_EQ(model->statusLine(), "");
    EXPECT_FALSE(model->bar().button);

    const auto& table = model->cardTable();
    QSignalSpy changed(&table, &CardTable::dataChanged);
    QSignalSpy scanned(model.get(), &PorvalisModel::scannedChanged);
    model->rescan();
    settle();
    EXPECT_TRUE(model->scanned());
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(model->cardView(tally)->control, CardView::Control::open());
    // Lumen's card is the same as before the scan: its row is announced all the same.
    EXPECT_EQ(model->cardView(lumen)->control, CardView::Control::install());
    EXPECT_EQ(table.data(table.index(table.rowOf(lumen)), CardTable::StateLine).toString().toStdString(),
              model->cardView(lumen)->stateLine);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.back().at(1).toModelIndex().row(), table.rowOf(lumen));
    EXPECT_EQ(model->statusLine(), kestrin::Copy::Porvalis::menubarUpToDate());
}

// The views follow the card table: a step of one app's download touches that app's row alone,
// and a rebuild that changes nothing touches none.
TEST_F(Cards, OneAppsProgressChangesItsRowAlone) {
    constexpr const char* beacon = "com.quellmark.kestrin.beacon";
    shipped = [] { return installable({tally, lumen, beacon}); };
    install(lumen);
    const auto model = makeModel();
    model->rescan();
    settle();
    const auto& table = model->cardTable();
    ASSERT_EQ(table.rowCount(), 3);
    QSignalSpy changed(&table, &CardTable::dataChanged);
    QSignalSpy reset(&table, &CardTable::modelReset);

    for (const double fraction : {0.25, 0.5}) {
        ModelAccess::setUpdate(*model, lumen, UpdateStatus::downloading(fraction));
        model->rebuildCards();
    }
    ASSERT_EQ(changed.count(), 2);
    for (const auto& signal : changed) {
        EXPECT_EQ(signal.at(0).toModelIndex().row(), table.rowOf(lumen));
        EXPECT_EQ(signal.at(1).toModelIndex().row(), table.rowOf(lumen));
    }
    EXPECT_EQ(table.view(table.rowOf(lumen)), *model->cardView(lumen));
    EXPECT_EQ(table.data(table.index(table.rowOf(lumen)), CardTable::StateLine).toString().toStdString(),
              model->cardView(lumen)->stateLine);

    changed.clear();
    model->rebuildCards();
    EXPECT_EQ(changed.count(), 0) << "nothing changed";

    ModelAccess::setFeedNewer(*model, "2.0");
    model->rebuildCards();
    EXPECT_EQ(reset.count(), 1) << "the hub's card came first";
    EXPECT_EQ(table.rowOf(PorvalisModel::hubId), 0);
    EXPECT_EQ(table.rowOf(beacon), 3);
    EXPECT_EQ(table.data(table.index(3), CardTable::AppId).toString().toStdString(), beacon);
}

// Changes within one turn of the main loop rebuild the cards once, after the turn: each changed row
// is announced once, in its last state. A reader within the turn meets the cards rebuilt, and the
// turn's end then has nothing left to rebuild.
TEST_F(Cards, ChangesInOneTurnRebuildTheCardsOnce) {
    constexpr const char* beacon = "com.quellmark.kestrin.beacon";
    shipped = [] { return installable({tally, lumen, beacon}); };
    const auto model = makeModel();
    model->rescan();
    settle();
    const auto& table = model->cardTable();
    QSignalSpy rebuilt(model.get(), &PorvalisModel::cardsChanged);
    QSignalSpy changed(&table, &CardTable::dataChanged);

    const std::pair<std::string, double> steps[] = {{tally, 0.1}, {beacon, 0.2}, {tally, 0.3}};
    for (const auto& [id, fraction] : steps)
        ModelAccess::jobChanged(*model, id, JobState::downloading(fraction));
    EXPECT_EQ(rebuilt.count(), 0) << "the turn has not ended";
    scheduler->runPosted();
    EXPECT_EQ(rebuilt.count(), 1);
    std::vector<int> rows;
    for (const auto& signal : changed) {
        EXPECT_EQ(signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row());
        rows.push_back(signal.at(0).toModelIndex().row());
    }
    EXPECT_THAT(rows, ElementsAre(table.rowOf(tally), table.rowOf(beacon)));
    EXPECT_EQ(model->cardView(tally)->control, CardView::Control::ring(0.3, true));

    ModelAccess::jobChanged(*model, lumen, JobState::downloading(0.5));
    EXPECT_EQ(model->cardView(lumen)->control, CardView::Control::ring(0.5, true));
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(changed.count(), 3);
    scheduler->runPosted();
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(Cards, TheHubsCardReadsTheRunningBundleAndTheReleaseNotes) {
    const struct {
        const char* name;
        std::string version;
        std::string build;
        std::int64_t rowBuild;
        std::string copyVersion;
        std::string copyBuild;
    } cases[] = {
        {"numbers", "1.4", "12", 12, "1.4", "12"},
        {"a build that is no integer", "1.4", "1.2", 0, "1.4", "1.2"},
        {"neither", "", "", 0, "?", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = folders.work() / c.name / "Porvalis.app";
        support::writeSampleApp(app, test::hubBundleId, c.version, c.build);
        const auto card = PorvalisModel::hubCard(std::nullopt, "2.0", *platform::Bundle::open(app));
        EXPECT_EQ(card.row.build, c.rowBuild);
        EXPECT_EQ(card.installed, (InstalledCopy{app, c.copyVersion, c.copyBuild, true}));
    }

    const PorvalisCatalog::Hub hub{
        "2.0", 20, "2026-01-01", {{"2.0", 20, "2026-01-01", {"Faster installs. Also fixes."}}}};
    const auto running = *platform::Bundle::open(folders.work() / "numbers" / "Porvalis.app");
    EXPECT_EQ(PorvalisModel::hubCard(hub, "2.0", running).row.line, "Faster installs.");
    EXPECT_EQ(PorvalisModel::hubCard(hub, "2.1", running).row.line, kestrin::Copy::Porvalis::hubLine());
}

TEST_F(Cards, AnInstallFailureShowsFromTheJobUntilACopyIsThere) {
    shipped = [] { return test::catalogOf({tally}); };
    const auto model = makeModel();
    ModelAccess::setJob(*model, tally, JobState::failed(InstallFailure::checksum()));
    model->rebuildCards();
    EXPECT_EQ(model->card(tally)->failure, Failure::install(InstallFailure::checksum()));
    ASSERT_TRUE(model->cardView(tally));

    install(tally);
    model->rescan();
    settle();
    EXPECT_EQ(model->card(tally)->failure, std::nullopt);
    EXPECT_EQ(model->cardView("com.quellmark.kestrin.missing"), std::nullopt);
}

TEST_F(Cards, TheBadgeCountsUnfinishedWorkWhileBusyElseTheUpdates) {
    shipped = [] { return test::catalogOf({tally, lumen, "com.quellmark.kestrin.third"}); };
    install(tally);
    install(lumen);
    const auto model = makeModel();
    model->rescan();
    settle();
    EXPECT_FALSE(model->isBusy());
    EXPECT_EQ(model->badgeText(), std::nullopt);

    ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
    ModelAccess::setUpdate(*model, lumen, UpdateStatus::available("3.0"));
    model->rebuildCards();
    EXPECT_EQ(model->badgeText(), "2");

    ModelAccess::setJob(*model, "com.quellmark.kestrin.third", JobState::queued());
    ModelAccess::setJob(*model, "com.quellmark.kestrin.fourth", JobState::queued());
    ModelAccess::setJob(*model, "com.quellmark.kestrin.fifth", JobState::installed("/x.app"));
    ModelAccess::setUpdate(*model, tally, UpdateStatus::downloading(0.5));
    model->rebuildCards();
    EXPECT_TRUE(model->isBusy());
    EXPECT_EQ(model->busyUpdateCount(), 1);
    EXPECT_EQ(model->unfinishedCount(), 3);
    EXPECT_EQ(model->badgeText(), "3");
}

TEST_F(Cards, TheBottomBarKnowsTheHomeInstallFolderAndAQuietGrid) {
    shipped = [] { return test::catalogOf({tally}); };
    const auto model = makeModel();
    EXPECT_EQ(model->bar().line, GridLogic::bar(model->cards(), {}, std::nullopt, true, false, false).line);
    model->setDetail(tally);
    EXPECT_EQ(model->bar(), GridLogic::bar(model->cards(), {}, std::nullopt, true, true, false));
}

TEST_F(Cards, TheBarFollowsThePageAndTheFilterAsTheyChange) {
    shipped = [] { return installable({tally}); };
    const auto model = makeModel();
    model->rescan();
    settle();
    QSignalSpy changed(model.get(), &PorvalisModel::barChanged);
    const auto installAll = GridLogic::BarButton::installAll(1);
    EXPECT_EQ(model->bar().button, installAll);

    // A detail page takes the grid's button away, and leaving it brings the button back.
    model->setDetail(tally);
    EXPECT_EQ(model->bar().button, std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    model->setDetail(std::nullopt);
    EXPECT_EQ(model->bar().button, installAll);
    EXPECT_EQ(changed.count(), 2);

    // An empty filter does the same, and the line drops the size of installing them all.
    const auto gridLine = model->bar().line;
    model->setFilter(GridLogic::Filter::updates);
    EXPECT_EQ(model->bar().button, std::nullopt);
    EXPECT_NE(model->bar().line, gridLine);
    EXPECT_EQ(model->barLine().toStdString(), model->bar().line);
    EXPECT_EQ(changed.count(), 3);
    model->setFilter(GridLogic::Filter::all);
    EXPECT_EQ(model->bar().line, gridLine);
}

TEST_F(Cards, TheStatusLineIsTheBarsLineWhileBusyElseTheMenuBarLine) {
    namespace Hub = kestrin::Copy::Porvalis;
    shipped = [] { return installable({tally, lumen}); };
    install(tally);
    const struct {
        const char* name;
        bool installedOnly;  // lumen is not installed
        std::optional<UpdateStatus> update;
        std::optional<JobState> job;
        bool checking;
        bool failed;
        std::optional<std::string> line;  // none: the bar's line
    } cases[] = {
        {"up to date", false, std::nullopt, std::nullopt, false, false, Hub::menubarUpToDate()},
        {"an update ready", false, UpdateStatus::available("2.0"), std::nullopt, false, false,
         "1 update ready"},
        {"checking", false, std::nullopt, std::nullopt, true, false, Hub::emptyUpdatesChecking()},
        {"the check failed", false, std::nullopt, std::nullopt, false, true, Hub::barCheckFailed()},
        {"an install under way", false, std::nullopt, JobState::downloading(0.5), false, false, std::nullopt},
        {"busy beats checking", false, std::nullopt, JobState::queued(), true, false, std::nullopt},
        {"an update under way", false, UpdateStatus::downloading(0.3), std::nullopt, false, false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = makeModel();
        model->rescan();
        settle();
        if (c.update) ModelAccess::setUpdate(*model, tally, *c.update);
        if (c.job) ModelAccess::setJob(*model, lumen, *c.job);
        ModelAccess::setCheckState(*model, c.checking, c.failed, std::nullopt);
        model->rebuildCards();
        EXPECT_EQ(model->statusLine(), c.line.value_or(model->bar().line));
        EXPECT_EQ(model->statusLineText().toStdString(), model->statusLine());
        if (!c.line) {
            EXPECT_NE(model->statusLine(), Hub::menubarUpToDate());
        }
    }
    shipped = [] { return installable({lumen}); };
    const auto fresh = makeModel();
    fresh->rescan();
    settle();
    EXPECT_EQ(fresh->statusLine(), "No apps installed yet.");
}

TEST_F(Cards, WhileBusyTheStatusLineFollowsTheFilter) {
    // An open-only app updating keeps the model busy without a line of its own, so the bar's
    // line (the failed install's, or where apps install while the filter shows nothing) is the
    // status line.
    shipped = [] { return installable({tally, lumen}); };
    install(tally);
    const auto model = makeModel();
    model->rescan();
    settle();
    ModelAccess::setOpenOnly(*model, {tally});
    ModelAccess::setUpdate(*model, tally, UpdateStatus::downloading(0.5));
    ModelAccess::setFailure(*model, lumen, Failure::install(InstallFailure::offline()));
    model->rebuildCards();
    ASSERT_TRUE(model->isBusy());
    const auto onTheGrid = model->statusLine();
    EXPECT_EQ(onTheGrid, model->bar().line);

    QSignalSpy changed(model.get(), &PorvalisModel::statusLineChanged);
    model->setFilter(GridLogic::Filter::updates);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(model->statusLine(), onTheGrid);
    EXPECT_EQ(model->statusLine(), model->bar().line);
    model->setFilter(GridLogic::Filter::all);
    EXPECT_EQ(model->statusLine(), onTheGrid);
}

// An install root that stops answering (a network mount whose server went away) is said on the
// cards at the rescan, naming the folder, not only when a card is pressed: its copy is neither
// opened nor offered for the Trash, and nothing is offered for install into it.
TEST_F(Cards, ARootThatStopsAnsweringIsSaidOnTheCardsAtTheRescan) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] {
        auto catalog = test::catalogOf({tally, lumen});
        for (auto& row : catalog.apps)
            row.download =
                PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/app.zip"),
                                          PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
        return catalog;
    };
    const auto share = folders.work() / "Share";
    install(tally, "1", share / "Applications");
    support::HungMount mount({.mirror = share});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    std::filesystem::remove_all(root());
    const auto applications = mount.path() / "Applications";
    std::filesystem::create_directory_symlink(applications, root());
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(model->cardView(tally)->control, CardView::Control::open());
    ASSERT_EQ(model->cardView(lumen)->control, CardView::Control::install());

    mount.hang();
    model->rescan();
    settle();
    // The copy's card names what did not answer: the mount, whose look-up of its Applications folder
    // hangs.
    const auto kept = *model->cardView(tally);
    EXPECT_EQ(kept.stateLine, copy::cardUnanswered(mount.path()));
    EXPECT_EQ(kept.detailLine, copy::cardUnansweredDetail("tally", mount.path()));
    EXPECT_EQ(kept.control, CardView::Control::none());
    EXPECT_FALSE(kept.showsMenu);
    const auto notInstalled = *model->cardView(lumen);
    EXPECT_EQ(notInstalled.stateLine, copy::cardUnanswered(root()));
    EXPECT_EQ(notInstalled.detailLine, copy::failRootNotAnsweringDetail(root()));
    EXPECT_EQ(notInstalled.control, CardView::Control::none());
    EXPECT_FALSE(model->bar().button) << "no Install All";

    // The mount answers again (its server gone, its folder empty): the cards leave "does not answer"
    // without a rescan asked for.
    mount.end();
    EXPECT_TRUE(
        runUntil([&] { return model->cardView(tally)->stateLine != copy::cardUnanswered(mount.path()); }));
    EXPECT_NE(model->cardView(lumen)->stateLine, copy::cardUnanswered(root()));
}

// A refused copy whose place stops answering (its name in the Applications folder, a link into a
// network mount whose server went away, the folder itself still listed) stays refused: its card
// says the mount doesn't answer, as the other cards do, and offers no install, which would meet
// that name.
TEST_F(Cards, ARefusedCopyWhosePlaceStopsAnsweringIsSaidNotOfferedForInstall) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] { return installable({tally}); };
    const auto app = install(tally);
    fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write, fs::perm_options::add);
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_TRUE(model->card(tally)->offeredRefusal());
    support::HungMount mount({.listed = {"tally.app"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    fs::remove_all(root());
    fs::create_directory_symlink(mount.path(), root());

    model->rescan();
    settle();
    // Named as what did not answer: the mount the install root now leads into.
    const auto view = *model->cardView(tally);
    EXPECT_EQ(view.stateLine, copy::cardUnanswered(mount.path()));
    EXPECT_EQ(view.detailLine, copy::cardUnansweredDetail("tally", mount.path()));
    EXPECT_EQ(view.control, CardView::Control::none());
    EXPECT_FALSE(view.showsMenu);
    EXPECT_FALSE(model->card(tally)->canInstall());
}

// An app's name in the Applications folder, a link to its copy in another folder, then into a mount
// that never answers: the card names the mount, not the copy's folder, which answers. With the link
// put back, the next rescan finds the copy, while the read stuck in the mount still hangs.
TEST_F(Cards, ALinkLedIntoAHungMountAndBackIsNamedAndRecoversAtTheRescan) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] { return installable({tally}); };
    const auto elsewhere = folders.work() / "elsewhere";
    const auto app = install(tally, "1", elsewhere);
    const auto link = root() / "tally.app";
    fs::create_directories(root());
    fs::create_directory_symlink(app, link);
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(model->cardView(tally)->control, CardView::Control::open());
    support::HungMount mount({.listed = {"tally.app"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    fs::remove(link);
    fs::create_directory_symlink(mount.path() / "tally.app", link);

    model->rescan();
    settle();
    const auto silent = *model->cardView(tally);
    EXPECT_EQ(silent.stateLine, copy::cardUnanswered(mount.path()));
    EXPECT_EQ(silent.detailLine, copy::cardUnansweredDetail("tally", mount.path()));
    EXPECT_EQ(silent.control, CardView::Control::none());

    fs::remove(link);
    fs::create_directory_symlink(app, link);
    model->rescan();
    settle();
    EXPECT_EQ(model->cardView(tally)->control, CardView::Control::open());
    EXPECT_EQ(mount.held().size(), 1u) << "the read stuck in the mount still hangs";
}

// A Downloads folder that does not answer at launch hides the copies in it: the model says so once,
// for all the apps, until it answers.
TEST_F(Cards, ADownloadsFolderThatDoesNotAnswerIsSaidOnce) {
    support::HungMount mount({.listed = {"Downloads"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto downloads = folders.home() / "Downloads";
    fs::create_directory_symlink(mount.path() / "Downloads", downloads);
    const auto model = makeModel();
    model->rescan();
    settle();
    EXPECT_THAT(model->silentFolders(), ElementsAre(downloads));
    model->rescan();
    settle();
    EXPECT_THAT(model->silentFolders(), ElementsAre(downloads));

    // The mount's end ends the held read on the layer's thread, a moment later: the model is told
    // then and rescans by itself.
    mount.end();
    fs::remove(downloads);
    model->rescan();
    EXPECT_TRUE(runUntil([&] { return model->silentFolders().empty(); }));
}

}  // namespace
}  // namespace porvalis
