/*
 * Checks that a settings opener set on a root item's Environment reaches the Environment of an
 * item below it, can be called from QML, and can be taken away again. The steps build on one QML
 * tree and one signal spy, so their order matters: the spy's count is 1 after the first opener,
 * still 1 after the second and 2 after the clearing.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <memory>

#include "KestrinUI/Environment/Environment.h"

// The settings opener flows down the tree like every environment value; a view opens it from QML.
namespace {

using kestrin::ui::Environment;
using kestrin::ui::SettingsOpener;

TEST(SettingsOpener, FlowsDownAndOnlyItsArrivalNotifies) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import KestrinUI
Item {
    property alias child: child
    Item {
        id: child
        function openSettings() { child.Environment.showSettings.open() }
    }
}
)",
                      QUrl(QStringLiteral("opener.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* child = root->property("child").value<QQuickItem*>();
    auto* below = Environment::of(child);
    EXPECT_FALSE(below->showSettings().isValid());
    // The spy sits on the child's Environment, not on the root's where the value is set, so it
    // counts what arrives below.
    QSignalSpy notified(below, &Environment::showSettingsChanged);

    int opened = 0;
    Environment::of(root.get())->setShowSettings(QVariant::fromValue(SettingsOpener([&opened] {
        ++opened;
    })));
    EXPECT_EQ(notified.count(), 1);
    QMetaObject::invokeMethod(child, "openSettings");
    EXPECT_EQ(opened, 1);

    int second = 0;
    Environment::of(root.get())->setShowSettings(QVariant::fromValue(SettingsOpener([&second] {
        ++second;
    })));
    // With no signal to go by, the QML call that follows is what proves the stored opener was
    // replaced and not skipped as equal.
    EXPECT_EQ(notified.count(), 1) << "openers compare equal: a new one is no change";
    QMetaObject::invokeMethod(child, "openSettings");
    EXPECT_EQ(second, 1) << "the new one is the one called";

    Environment::of(root.get())->setShowSettings(QVariant());
    EXPECT_EQ(notified.count(), 2);
    EXPECT_FALSE(below->showSettings().isValid());
}

}  // namespace
