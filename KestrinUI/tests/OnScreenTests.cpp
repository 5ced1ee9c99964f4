/*
 * Loads a QML item that collects its OnScreen reports in a list, then shows and hides its window
 * and takes the item out of it. Reports come through the event loop, so each step waits for the
 * list to grow before the next begins. The count runs 0, 1, 1, 2, 3, 4.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// OnScreen as a view uses it, on the offscreen platform, where showing a window exposes it.
namespace {

QVariantList reports(const QObject& item) {
    return item.property("reports").toList();
}

TEST(OnScreen, ReportsEachChangeOnceAndLater) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The handler assigns a new array instead of pushing to the old one, so the property itself
    // changes with each report.
    component.setData(R"(
import QtQuick
import KestrinUI
Item {
    property var reports: []
    OnScreen.onChanged: shown => reports = reports.concat([shown])
}
)",
                      QUrl(QStringLiteral("watcher.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();

    QQuickWindow window;
    // This sets the visual parent only; `made` goes on owning the item.
    item->setParentItem(window.contentItem());
    // Gives a queued report the chance to arrive, so an empty list means that none was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports(*item).isEmpty()) << "nothing before the window is first on screen";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([item] { return reports(*item).size() == 1; }, 5000));
    EXPECT_EQ(reports(*item), QVariantList{true});

    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(*item).size(), 1) << "no change, no report";

    window.hide();
    ASSERT_TRUE(QTest::qWaitFor([item] { return reports(*item).size() == 2; }, 5000));
    EXPECT_EQ(reports(*item).last(), false);

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([item] { return reports(*item).size() == 3; }, 5000));
    item->setParentItem(nullptr);
    EXPECT_EQ(reports(*item).size(), 3) << "never from inside the update";
    ASSERT_TRUE(QTest::qWaitFor([item] { return reports(*item).size() == 4; }, 5000));
    EXPECT_EQ(reports(*item).last(), false) << "leaving the window reports false";
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(*item).size(), 4);
}

}  // namespace
