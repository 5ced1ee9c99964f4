#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

constexpr const char* tally = "com.quellmark.kestrin.tally";
constexpr const char* lumen = "com.quellmark.kestrin.lumen";

using Cards = test::ModelTest;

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

}  // namespace
}  // namespace porvalis
