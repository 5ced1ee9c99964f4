#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>
#include <array>
#include <memory>

#include "Porvalis/Bridge/HubCopyText.h"
#include "Porvalis/Bridge/ModelBridge.h"
#include "Porvalis/Detail/DetailSource.h"
#include "Porvalis/MainView/BarButtonLook.h"
#include "Porvalis/MainView/BarSource.h"
#include "Porvalis/MainView/TileSource.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "PorvalisCore/Text/HubCopy.h"

// The bridges between the model and the views, over a model on scratch folders.
namespace porvalis {
namespace {

const std::string tally = "com.quellmark.kestrin.tally";

class Sources : public test::ModelTest {
protected:
    // One installable app; nothing is downloaded, as nothing here starts an install.
    Sources() {
        shipped = [] {
            auto catalog = test::catalogOf({tally});
            catalog.apps[0].download =
                PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/tally.zip"),
                                          PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
            return catalog;
        };
    }
};

// What every bridge shares: it reads a new model at once, leaves its actions to the model's
// signals, and follows the model it has and no other.
TEST_F(Sources, ABridgeFollowsTheModelItHasAndNoOther) {
    class Counting : public ModelBridge {
    public:
        Counting() {
            follow({&PorvalisModel::filterChanged}, [this] { ++counts[0]; });
            follow(
                {&PorvalisModel::filterChanged}, [this] { ++counts[1]; }, OnNewModel::wait);
            followCard([this] { return model()->cardTable().rowOf(tally); }, [this] { ++counts[2]; },
                       [this] { ++counts[3]; });
        }
        // Readings, actions, changes of the card, and resets of the card.
        std::array<int, 4> counts{};
    };
    install(tally);
    const auto first = makeModel();
    const auto second = makeModel();
    for (auto* model : {first.get(), second.get()}) model->rescan();
    settle();
    const auto progress = [](PorvalisModel& model, double fraction) {
        ModelAccess::setUpdate(model, tally, UpdateStatus::downloading(fraction));
        model.rebuildCards();
    };
    Counting bridge;
    QSignalSpy modelChanged(&bridge, &ModelBridge::modelChanged);

    bridge.setModel(first.get());
    bridge.setModel(first.get());
    EXPECT_EQ(bridge.counts, (std::array{1, 0, 0, 1})) << "a new model is read once; its actions wait";
    first->setFilter(GridLogic::Filter::installed);
    progress(*first, 0.5);
    EXPECT_EQ(bridge.counts, (std::array{2, 1, 1, 1}));

    bridge.setModel(second.get());
    first->setFilter(GridLogic::Filter::all);
    progress(*first, 0.75);
    EXPECT_EQ(bridge.counts, (std::array{3, 1, 1, 2})) << "the model before is no longer followed";
    second->setFilter(GridLogic::Filter::installed);
    progress(*second, 0.5);
    EXPECT_EQ(bridge.counts, (std::array{4, 2, 2, 2}));

    bridge.setModel(nullptr);
    second->setFilter(GridLogic::Filter::all);
    progress(*second, 0.75);
    EXPECT_EQ(bridge.counts, (std::array{5, 2, 2, 3})) << "no model is read once, then nothing is followed";
    EXPECT_EQ(modelChanged.count(), 3);
}

TEST_F(Sources, ACardPressDoesWhatTheModelFindsThen) {
    const auto model = makeModel();
    // A started hub has scanned its copies before it tells a card's state.
    model->rescan();
    settle();
    TileSource card;
    card.setModel(model.get());
    card.setCardId(QString::fromStdString(tally));
    EXPECT_EQ(card.largeControl().kind, "install");

    // The copy appears between two redraws: the press opens it, whatever the button showed.
    QSignalSpy changed(&card, &TileSource::changed);
    const auto app = install(tally);
    model->rescan();
    settle();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(card.largeControl().kind, "open");
    system.clear();
    card.primaryAction(card.cardId());
    settle();
    const auto recorded = system.recorded();
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "openApp " + app.string()), 1);
}

// A download's steps redraw the downloading app's tile, not the others'.
TEST_F(Sources, ATileFollowsItsOwnCardOnly) {
    const std::string lumen = "com.quellmark.kestrin.lumen";
    shipped = [lumen] { return test::catalogOf({tally, lumen}); };
    install(tally);
    install(lumen);
    const auto model = makeModel();
    model->rescan();
    settle();
    TileSource tile;
    tile.setModel(model.get());
    tile.setCardId(QString::fromStdString(tally));
    QSignalSpy changed(&tile, &TileSource::changed);

    ModelAccess::setUpdate(*model, lumen, UpdateStatus::downloading(0.5));
    model->rebuildCards();
    EXPECT_EQ(changed.count(), 0) << "another app's progress";

    ModelAccess::setUpdate(*model, tally, UpdateStatus::downloading(0.5));
    model->rebuildCards();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tile.stateLine().toStdString(), model->cardView(tally)->stateLine);
    EXPECT_EQ(tile.control().kind, "ring");

    DetailSource page;
    page.setModel(model.get());
    page.setAppId(QString::fromStdString(tally));
    QSignalSpy reloaded(&page, &DetailSource::changed);
    ModelAccess::setUpdate(*model, lumen, UpdateStatus::downloading(0.75));
    model->rebuildCards();
    EXPECT_EQ(reloaded.count(), 0) << "another app's progress leaves the detail page alone";
    ModelAccess::setUpdate(*model, tally, UpdateStatus::downloading(0.75));
    model->rebuildCards();
    EXPECT_EQ(reloaded.count(), 1);
}

TEST_F(Sources, TheBarShowsTheModelsPairAndCheckAgainQueuesTheForcedCheck) {
    const auto model = makeModel();
    model->rescan();
    settle();
    BarSource bar;
    bar.setModel(model.get());
    EXPECT_FALSE(bar.line().isEmpty());
    const auto button = bar.button().toMap();
    EXPECT_EQ(button.value("title"), "Install All");
    EXPECT_EQ(button.value("prominent"), true);

    system.clear();
    BarButtonLook::make(GridLogic::BarButton::checkAgain()).action(BarActions::of(*model));
    // The press has returned: the information check ran, the forced check waits for the loop.
    EXPECT_EQ(system.recorded(), std::vector<std::string>{"checkPorvalisUpdateInfo"});
    EXPECT_FALSE(model->checkingUpdates());
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(model->checkingUpdates() || model->updatesCheckedAt().has_value());
}

// The hub's words reach the views by key, as the kit's do, from the hub's own table.
TEST(HubCopy, LooksUpTheHubsTableByKey) {
    const std::unique_ptr<HubCopyText> copy(HubCopyText::create(nullptr, nullptr));
    EXPECT_EQ(copy->text("bar.checkFailed"), QString::fromStdString(Copy::Porvalis::barCheckFailed()));
    EXPECT_EQ(copy->text("detail.moreAbout", {"Tally"}),
              QString::fromStdString(Copy::Porvalis::detailMoreAbout("Tally")));
    EXPECT_EQ(copy->text("filter.updatesCount", {3}),
              QString::fromStdString(Copy::Porvalis::filterUpdates(3)));
    // The kit's keys are the kit's instance's.
    EXPECT_EQ(copy->text("menu.quit", {"Tally"}), QString());
}

}  // namespace
}  // namespace porvalis
