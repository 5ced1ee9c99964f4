#include "Porvalis/MenuBar/StatusController.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Panels/MenuBarPanel.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "Porvalis/MenuBar/tests/FakeTrayPort.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

class StatusControllerTest : public test::ModelTest {
protected:
    std::unique_ptr<StatusController> makeController(bool host = true) {
        auto port = std::make_unique<test::FakeTrayPort>(host);
        port_ = port.get();
        return std::make_unique<StatusController>(
            *model_, std::move(port), engine_, [this] { calls_.push_back("openWindow"); },
            [this] { calls_.push_back("openSettings"); },
            [this] { graphicsAwaited_.push_back(QGuiApplication::topLevelWindows().size()); });
    }

    // The badge's centre in the 2x picture.
    QColor badgeCentre() const {
        const auto image = port_->icon.pixmap(QSize(18, 18), 2.0).toImage();
        return image.pixelColor(32, 31);
    }

    QQmlEngine engine_;
    std::unique_ptr<PorvalisModel> model_ = makeModel();
    test::FakeTrayPort* port_ = nullptr;
    std::vector<std::string> calls_;
    // How many top-level windows there were at each wait for the graphics warm-up.
    std::vector<qsizetype> graphicsAwaited_;
};

TEST_F(StatusControllerTest, TheSettingDrivesVisibilityAndEqualValuesAreNotAppliedAgain) {
    model_->setShowInMenuBar(true);
    const auto controller = makeController();
    EXPECT_EQ(port_->applied, std::vector<bool>{true});
    model_->setShowInMenuBar(true);
    EXPECT_EQ(port_->applied, std::vector<bool>{true});
    model_->setShowInMenuBar(false);
    model_->setShowInMenuBar(false);
    EXPECT_EQ(port_->applied, (std::vector<bool>{true, false}));
    EXPECT_FALSE(port_->visible);
    model_->setShowInMenuBar(true);
    EXPECT_TRUE(port_->visible);
}

TEST_F(StatusControllerTest, WithoutATrayHostNothingShows) {
    model_->setShowInMenuBar(true);
    const auto controller = makeController(false);
    model_->setShowInMenuBar(false);
    model_->setShowInMenuBar(true);
    EXPECT_TRUE(port_->applied.empty());
    EXPECT_FALSE(port_->visible);
}

TEST_F(StatusControllerTest, ToggleAndActivationAlternateAndTheMenuCloses) {
    const auto controller = makeController();
    auto& panel = controller->panel();
    ASSERT_NE(panel.content(), nullptr);
    EXPECT_FALSE(panel.isShown());
    controller->toggle();
    EXPECT_TRUE(panel.isShown());
    controller->toggle();
    EXPECT_FALSE(panel.isShown());

    emit port_->anchor.activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(panel.isShown());
    // The menu's own calls: close, then the delegate's callables.
    QMetaObject::invokeMethod(controller.get(), "close");
    EXPECT_FALSE(panel.isShown());
    QMetaObject::invokeMethod(controller.get(), "openWindow");
    QMetaObject::invokeMethod(controller.get(), "openSettings");
    EXPECT_EQ(calls_, (std::vector<std::string>{"openWindow", "openSettings"}));
}

// The program's start makes no panel window; the tray item's first activation makes the menu and
// shows it, in the app's accent.
TEST_F(StatusControllerTest, TheMenuIsMadeWhenItFirstOpens) {
    const auto windows = QGuiApplication::topLevelWindows().size();
    const auto controller = makeController();
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windows);
    emit port_->anchor.activated(QSystemTrayIcon::Trigger);
    auto& panel = controller->panel();
    ASSERT_NE(panel.shownPanel(), nullptr);
    auto* menu = panel.content();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->window(), panel.shownPanel());
    EXPECT_EQ(kestrin::ui::Environment::of(menu)->accent(), model_->context().accent());
}

// The menu's window is made after the program's graphics warm-up, as the main and settings windows
// are: made while the warm-up thread loads the driver, it would ask the render loop's question at
// the same time.
TEST_F(StatusControllerTest, TheMenusWindowWaitsForTheGraphicsWarmUp) {
    const auto windows = QGuiApplication::topLevelWindows().size();
    const auto controller = makeController();
    EXPECT_TRUE(graphicsAwaited_.empty());
    emit port_->anchor.activated(QSystemTrayIcon::Trigger);
    ASSERT_NE(controller->panel().shownPanel(), nullptr);
    controller->toggle();
    controller->toggle();
    EXPECT_EQ(graphicsAwaited_, std::vector<qsizetype>{windows});
}

TEST_F(StatusControllerTest, TheMenuReadsTheModelWithTheAppsAccent) {
    const auto controller = makeController();
    auto* menu = controller->panel().content();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->property("model").value<QObject*>(), model_.get());
    EXPECT_EQ(menu->property("calls").value<QObject*>(), controller.get());
}

TEST_F(StatusControllerTest, TheBadgeFollowsReadyUpdates) {
    install("com.quellmark.kestrin.shipped");
    model_->rescan();
    settle();
    const auto controller = makeController();
    const auto name = QString::fromStdString(model_->context().product().name);
    EXPECT_EQ(port_->toolTip, name);
    EXPECT_EQ(badgeCentre().alpha(), 0);

    ModelAccess::setUpdate(*model_, "com.quellmark.kestrin.shipped", UpdateStatus::available("2.0"));
    model_->rebuildCards();
    EXPECT_EQ(port_->toolTip, name + ", needs attention");
    EXPECT_EQ(badgeCentre().alpha(), 255);

    // An update under way is no longer ready.
    ModelAccess::setUpdate(*model_, "com.quellmark.kestrin.shipped", UpdateStatus::installing());
    model_->rebuildCards();
    EXPECT_EQ(port_->toolTip, name);
}

TEST_F(StatusControllerTest, CardChangesThatKeepTheBadgeLeaveTheIconAlone) {
    const std::string id = "com.quellmark.kestrin.shipped";
    install(id);
    model_->rescan();
    settle();
    const auto controller = makeController();
    EXPECT_EQ(port_->iconsSet, 1);
    // A download's progress rebuilds the cards at every step.
    for (const double fraction : {0.1, 0.2, 0.3}) {
        ModelAccess::setUpdate(*model_, id, UpdateStatus::downloading(fraction));
        model_->rebuildCards();
    }
    EXPECT_EQ(port_->iconsSet, 1);

    ModelAccess::setUpdate(*model_, id, UpdateStatus::available("2.0"));
    model_->rebuildCards();
    EXPECT_EQ(port_->iconsSet, 2) << "the badge came";
    // The panel's ink is looked at again when the look flips.
    port_->panelInkGiven = QColor(235, 235, 235);
    kestrin::ui::DesktopLook::instance()->setDarkOverride(!kestrin::ui::DesktopLook::instance()->dark());
    EXPECT_EQ(port_->iconsSet, 3) << "the panel's ink changed";
    kestrin::ui::DesktopLook::instance()->setDarkOverride({});
    EXPECT_EQ(port_->iconsSet, 3) << "the look flipped back, the ink stayed";
}

// The panel's look need not be the application's: the mark follows the tray's colour, or, where
// the tray gives none, takes a form that reads on light and dark panels, whatever the look.
TEST_F(StatusControllerTest, TheMarkIsDrawnForThePanelNotForTheLook) {
    install("com.quellmark.kestrin.shipped");
    model_->rescan();
    settle();
    ModelAccess::setUpdate(*model_, "com.quellmark.kestrin.shipped", UpdateStatus::available("2.0"));
    model_->rebuildCards();
    auto* look = kestrin::ui::DesktopLook::instance();
    const auto controller = makeController();
    const struct {
        const char* name;
        std::optional<QColor> panelInk;
    } panels[] = {
        {"light panel asking for dark icons", QColor(30, 30, 30)},
        {"dark panel asking for light icons", QColor(235, 235, 235)},
        {"a tray giving no colour", std::nullopt},
    };
    for (const auto& panel : panels) {
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(std::string(panel.name) + (dark ? ", dark look" : ", light look"));
            port_->panelInkGiven = panel.panelInk;
            look->setDarkOverride(dark);
            const auto image = port_->icon.pixmap(QSize(18, 18), 2.0).toImage();
            if (panel.panelInk) {
                EXPECT_EQ(badgeCentre().rgb(), panel.panelInk->rgb());
                continue;
            }
            // The middle dot (7..11 points across) is light inside and ringed in dark just outside.
            EXPECT_GT(image.pixelColor(18, 18).lightness(), 220);
            const auto rim = image.pixelColor(13, 18);
            EXPECT_GT(rim.alpha(), 160);
            EXPECT_LT(rim.lightness(), 60);
        }
    }
    look->setDarkOverride({});
}

}  // namespace
}  // namespace porvalis
