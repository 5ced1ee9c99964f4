#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>

#include "Porvalis/MainView/BarButtonLook.h"
#include "Porvalis/MainView/BarSource.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Pieces/CardSource.h"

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

TEST_F(Sources, ACardPressDoesWhatTheModelFindsThen) {
    const auto model = makeModel();
    CardSource card;
    card.setModel(model.get());
    card.setCardId(QString::fromStdString(tally));
    EXPECT_EQ(card.largeControl().kind, "install");

    // The copy appears between two redraws: the press opens it, whatever the button showed.
    QSignalSpy changed(&card, &CardSource::viewChanged);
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

TEST_F(Sources, TheBarShowsTheModelsPairAndCheckAgainQueuesTheForcedCheck) {
    const auto model = makeModel();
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

}  // namespace
}  // namespace porvalis
