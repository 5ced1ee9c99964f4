#include <gtest/gtest.h>

#include <QtQml/qqml.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "KestrinUI/WindowPieces/OnScreen.h"

// OnScreen on the offscreen platform, where showing a window exposes it.
namespace {

using kestrin::ui::OnScreen;

TEST(OnScreen, ReportsEachChangeOnceAndLater) {
    QQuickWindow window;
    QQuickItem item;
    item.setParentItem(window.contentItem());
    auto* watcher = qobject_cast<OnScreen*>(qmlAttachedPropertiesObject<OnScreen>(&item, true));
    ASSERT_NE(watcher, nullptr);
    QSignalSpy reports(watcher, &OnScreen::changed);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(reports.count(), 0) << "never from inside the update";
    ASSERT_TRUE(reports.wait(5000));
    EXPECT_EQ(reports.takeFirst().at(0).toBool(), true);

    window.requestUpdate();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.count(), 0) << "no change, no report";

    window.hide();
    ASSERT_TRUE(reports.wait(5000));
    EXPECT_EQ(reports.takeFirst().at(0).toBool(), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.count(), 0);

    window.show();
    ASSERT_TRUE(reports.wait(5000));
    item.setParentItem(nullptr);
    ASSERT_TRUE(reports.count() > 1 || reports.wait(5000));
    EXPECT_EQ(reports.last().at(0).toBool(), false) << "leaving the window reports false";
}

}  // namespace
