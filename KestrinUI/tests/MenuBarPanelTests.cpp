/*
 * Shows, resizes and closes a MenuBarPanel and checks its window, its shown state and the number
 * of onClose calls. The fixture builds one panel from a small inline QML item and a tray icon.
 * Calls such as show and close take effect at once, but the close after lost activation waits for
 * the event loop. The tests outside the fixture build their own panels for late content, empty
 * content and a missing icon.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <fstream>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Panels/MenuBarPanel.h"
#include "tests/support/TempDir.h"

// The menu-bar panel on the offscreen platform: no tray tells where its icon is, so the panel
// hangs under the pointer. Motion is reduced, so it shows and hides at once.
namespace {

using kestrin::ui::MenuBarPanel;

// The panel is given raw pointers to the icon and the component, so panel_ is declared after them
// and destroyed before them.
class MenuBarPanelTest : public testing::Test {
protected:
    MenuBarPanelTest() {
        content_.setData("import QtQuick\nItem { implicitWidth: 300; implicitHeight: 200 }",
                         QUrl(QStringLiteral("panel.qml")));
        panel_ = std::make_unique<MenuBarPanel>(&icon_, &content_);
        panel_->onClose = [this] { ++closes_; };
        kestrin::ui::Environment::of(panel_->content()->window())->setReduceMotionOverride(true);
        QCursor::setPos(400, 10);
    }

    QQmlEngine engine_;
    QQmlComponent content_{&engine_};
    QSystemTrayIcon icon_;
    std::unique_ptr<MenuBarPanel> panel_;
    int closes_ = 0;
};

TEST_F(MenuBarPanelTest, ShowsAtTheMeasuredSizeAndClosesOnEscape) {
    panel_->show();
    ASSERT_NE(panel_->shownPanel(), nullptr);
    auto* window = panel_->shownPanel();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(300, 200));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(panel_->isShown());
    // Closing hides the window and does not delete it, as this pointer taken before Escape is
    // still read here.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes_, 1);
}

TEST_F(MenuBarPanelTest, GrowingContentKeepsTheTopEdge) {
    panel_->show();
    auto* window = panel_->shownPanel();
    ASSERT_NE(window, nullptr);
    const int top = window->y();
    // Growing from 200 to 320 must take effect within this call, since no events are processed
    // before the height is read. The extra 120 px go below the fixed top edge.
    panel_->content()->setImplicitHeight(320);
    EXPECT_EQ(window->height(), 320);
    EXPECT_EQ(window->y(), top);
}

TEST_F(MenuBarPanelTest, CloseOnAHiddenPanelRunsNoOnClose) {
    panel_->close();
    EXPECT_EQ(closes_, 0);
    panel_->show();
    panel_->close();
    panel_->close();
    EXPECT_EQ(closes_, 1);
}

TEST_F(MenuBarPanelTest, PressEscapeAndTheToggleClose) {
    panel_->toggle();
    EXPECT_TRUE(panel_->isShown());
    panel_->toggle();
    EXPECT_FALSE(panel_->isShown());
    panel_->show();
    panel_->pressEscape();
    EXPECT_FALSE(panel_->isShown());
    EXPECT_EQ(closes_, 2);
}

TEST_F(MenuBarPanelTest, LosingActivationClosesOneTurnLaterUnlessTheIconWasClicked) {
    QQuickWindow elsewhere;
    elsewhere.show();
    const auto activateElsewhere = [this, &elsewhere] {
        panel_->show();
        auto* window = panel_->shownPanel();
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->isActive(); }, 5000));
        elsewhere.requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isActive(); }, 5000));
    };

    activateElsewhere();
    // Gives the deferred close its turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel_->isShown());
    EXPECT_EQ(closes_, 1);

    // A click on the icon takes the activation first; its toggle then closes the panel, once.
    activateElsewhere();
    // Emitted before the loop turns again, so the toggle meets a panel that is still shown and
    // closes it. The late close then finds nothing to do: one close here plus one above makes 2.
    emit icon_.activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(panel_->isShown());
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel_->isShown()) << "not shown again by the late close";
    EXPECT_EQ(closes_, 2);
}

// A content still loading in the background when the panel is first shown is waited for; one that
// is not loaded at all makes no content, and nothing breaks.
TEST(MenuBarPanelContent, ABackgroundLoadIsWaitedForAndAnEmptyOneMakesNone) {
    support::TempDir folder;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(folder.path() / "Panel.qml")
        << "import QtQuick\nItem { implicitWidth: 300; implicitHeight: 200 }\n";
    QQmlEngine engine;
    QSystemTrayIcon icon;
    QQmlComponent loading(&engine);
    loading.loadUrl(QUrl::fromLocalFile(QString::fromStdString((folder.path() / "Panel.qml").string())),
                    QQmlComponent::Asynchronous);
    MenuBarPanel loaded(&icon, &loading);
    ASSERT_NE(loaded.content(), nullptr);
    EXPECT_EQ(loaded.content()->implicitWidth(), 300);

    QQmlComponent empty(&engine);
    MenuBarPanel none(&icon, &empty);
    bool told = false;
    // Set after the constructor and still called, so the empty content is dealt with on the
    // content() call below. told turns true just when the callback runs and gets null.
    none.onMade = [&](QQuickItem* content) { told = content == nullptr; };
    EXPECT_EQ(none.content(), nullptr);
    EXPECT_TRUE(told);
}

TEST(MenuBarPanelWithoutIcon, ShowDoesNothing) {
    QQmlEngine engine;
    QQmlComponent content(&engine);
    content.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("panel.qml")));
    MenuBarPanel panel(nullptr, &content);
    panel.show();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.shownPanel(), nullptr);
}

}  // namespace
