/*
 * Shows a GlassWindow with small QML contents and drives it by key presses, clicks on its close
 * button and direct calls to close(). The fixture counts the runs of onClose and can pass a gate,
 * which is asked before Escape or the button closes the window but not by close(). Content lives
 * from the first show() to the close, and its deletion is deferred, so tests that depend on it
 * being gone deliver the deferred deletions themselves. The tests after the fixture build their
 * own windows with other flags or initial properties.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "QtPrinters.h"

// A glass window on the offscreen platform, driven by real key and mouse events.
namespace {

using kestrin::ui::GlassWindow;

// Searches the visual tree depth first, beginning with the item itself, and returns the first
// match or null.
QQuickItem* find(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (auto* child : item->childItems()) {
        if (auto* found = find(child, name)) return found;
    }
    return nullptr;
}

class GlassWindowTest : public testing::Test {
protected:
    GlassWindowTest() {
        content_.setData(R"(
import QtQuick
import KestrinUI
Item {
    implicitHeight: 280
    Backdrop { anchors.fill: parent }
}
)",
                         QUrl(QStringLiteral("content.qml")));
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // hence EXPECT.
        EXPECT_TRUE(content_.isReady()) << content_.errorString().toStdString();
    }

    // Without a gate the window closes as soon as it is asked to. Each close that runs the
    // callback adds one to `closes_`.
    void show(std::function<bool()> shouldClose = nullptr, const QString& title = "Settings") {
        window_.show(
            title, {640, 420}, [this] { ++closes_; }, std::move(shouldClose), &content_);
    }

    void clickClose() {
        auto* button = find(window_.window()->contentItem(), "close");
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        // The button's centre is mapped to the scene because the mouse event is sent to the
        // window, not to the item.
        const QPointF centre = button->mapToScene({button->width() / 2, button->height() / 2});
        QTest::mouseClick(window_.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Members are destroyed in reverse order, so the window goes before the component and the
    // engine its content came from.
    QQmlEngine engine_;
    QQmlComponent content_{&engine_};
    // The resizable test below passes the first two flags the other way round; its window keeps
    // the height it was given and ignores Escape.
    GlassWindow window_{false, true, true};
    int closes_ = 0;
};

TEST_F(GlassWindowTest, AGateAnsweringFalseKeepsTheWindowButCloseDoesNot) {
    int asked = 0;
    show([&asked] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(window_.isVisible());

    QTest::keyClick(window_.window(), Qt::Key_Escape);
    EXPECT_TRUE(window_.isVisible());
    clickClose();
    EXPECT_TRUE(window_.isVisible());
    // Escape and the close button asked the gate once each.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closes_, 0);

    QPointer<QQuickItem> content = window_.content();
    window_.close();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(asked, 2) << "close() does not ask";
    EXPECT_EQ(closes_, 1);
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // pointer can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.isNull()) << "the content goes with the window";

    window_.close();
    EXPECT_EQ(closes_, 1) << "onClose is taken: it runs once";
}

TEST_F(GlassWindowTest, EscapeClosesOnlyWithoutModifiers) {
    show();
    QTest::keyClick(window_.window(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window_.isVisible());
    QTest::keyClick(window_.window(), Qt::Key_Escape);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(closes_, 1);
}

TEST_F(GlassWindowTest, ASecondShowKeepsTheContentAndTakesTheTitle) {
    show();
    QPointer<QQuickItem> first = window_.content();
    ASSERT_FALSE(first.isNull());
    // The window is still open, so this call changes the title and builds no new content from the
    // component.
    show(nullptr, "About");
    EXPECT_EQ(window_.content(), first.data());
    EXPECT_EQ(window_.window()->title(), "About");

    clickClose();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(closes_, 1);
    show();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_NE(window_.content(), first.data()) << "closed content is built afresh";
}

TEST_F(GlassWindowTest, FollowsTheContentHeightKeepingTheTop) {
    show();
    auto* window = window_.window();
    EXPECT_EQ(window->height(), 280);
    EXPECT_EQ(window->width(), 640);
    const int top = window->y();
    // The window's height is a whole number, so 300.2 is rounded up to 301 rather than cutting off
    // the content, and the content is stretched to the same 301.
    window_.content()->setImplicitHeight(300.2);
    EXPECT_EQ(window->height(), 301);
    EXPECT_EQ(window->y(), top);
    EXPECT_EQ(window_.content()->height(), 301);
}

TEST(GlassWindowResizable, KeepsItsOwnHeight) {
    QQmlEngine engine;
    QQmlComponent content(&engine);
    content.setData("import QtQuick\nItem { implicitHeight: 100 }", QUrl(QStringLiteral("content.qml")));
    GlassWindow window(true, false, true);
    // The content asks for a height of 100, but this window keeps the 400 given here.
    window.show("Log", {500, 400}, nullptr, nullptr, &content);
    EXPECT_EQ(window.window()->height(), 400);
    QTest::keyClick(window.window(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "not closed on Escape when not asked to";
    window.close();
}

// The content sees the given properties by the time it is complete, and each new content after a
// close gets them again.
TEST(GlassWindowProperties, SetBeforeTheFirstBindingsRun) {
    QQmlEngine engine;
    QQmlComponent content(&engine);
    // `first` copies `label` once, on completion. If the property were set only after creation,
    // `first` would stay empty.
    content.setData(R"(
import QtQuick
Item {
    property string label
    property string first
    Component.onCompleted: first = label
    implicitHeight: 100
}
)",
                    QUrl(QStringLiteral("content.qml")));
    GlassWindow window(false, true, true);
    window.show("Settings", {500, 400}, nullptr, nullptr, &content, {{"label", "given"}});
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->property("first").toString(), "given");

    window.close();
    // Lets the old content really go, so that the next show() has to build a new one and set its
    // properties again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.show("Settings", {500, 400}, nullptr, nullptr, &content, {{"label", "again"}});
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->property("first").toString(), "again");
    window.close();
}

}  // namespace
