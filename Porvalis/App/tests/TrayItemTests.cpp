/*
 * Checks that the tray item follows the model's menu bar setting, but only where a tray exists.
 * The fixture's parts record each call to show or hide and count how often the main window was
 * asked for.
 */
#include "Porvalis/App/TrayItem.h"

#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

class TrayItemTest : public test::ModelTest {
protected:
    std::vector<bool> shownCalls;
    int opened = 0;

    TrayItem::Parts parts(bool available) {
        return {available, [this](bool shown) { shownCalls.push_back(shown); }, [this] { ++opened; }};
    }
};

TEST_F(TrayItemTest, ShownExactlyWhileATrayExistsAndTheSettingHolds) {
    auto model = makeModel();
    model->setShowInMenuBar(true);
    TrayItem item(*model, parts(true));
    EXPECT_TRUE(item.shown());
    model->setShowInMenuBar(false);
    // Repeated on purpose: the same value again must cause no call, so the log holds true from the
    // construction, then one false and one true.
    model->setShowInMenuBar(false);
    model->setShowInMenuBar(true);
    EXPECT_EQ(shownCalls, (std::vector<bool>{true, false, true}));
}

TEST_F(TrayItemTest, NeverShownWithoutATray) {
    auto model = makeModel();
    model->setShowInMenuBar(true);
    TrayItem item(*model, parts(false));
    model->setShowInMenuBar(false);
    model->setShowInMenuBar(true);
    EXPECT_FALSE(item.shown());
    EXPECT_TRUE(shownCalls.empty());
    // Activation without a shown item must not open the window.
    item.activate();
    EXPECT_EQ(opened, 0);
}

TEST_F(TrayItemTest, ActivatingTheShownItemOpensTheMainWindow) {
    auto model = makeModel();
    model->setShowInMenuBar(true);
    TrayItem item(*model, parts(true));
    item.activate();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace porvalis
