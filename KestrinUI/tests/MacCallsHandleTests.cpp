#include "KestrinUI/Services/MacCallsHandle.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Menus/StandardMenuModel.h"

namespace {

using kestrin::ui::Environment;
using kestrin::ui::MacCalls;
using kestrin::ui::MacCallsHandle;

struct Recorded {
    int quits = 0;
    QList<QUrl> opened;
};

MacCalls recording(Recorded& recorded) {
    MacCalls calls;
    calls.quit = [&recorded] { ++recorded.quits; };
    calls.open = [&recorded](const QUrl& url) { recorded.opened << url; };
    calls.board = QGuiApplication::clipboard();
    return calls;
}

TEST(MacCallsHandle, TheEnvironmentHandsDownTheNearestCallsElseTheLiveOnes) {
    QQuickItem top;
    QQuickItem middle(&top);
    QQuickItem leaf(&middle);
    EXPECT_EQ(Environment::of(&leaf)->macCalls(), MacCallsHandle::live());
    EXPECT_TRUE(Environment::of(&leaf)->macCalls()->isLive());

    Recorded outer, inner;
    MacCallsHandle outerCalls(recording(outer));
    MacCallsHandle innerCalls(recording(inner));
    Environment::of(&top)->setMacCalls(&outerCalls);
    EXPECT_EQ(Environment::of(&leaf)->macCalls(), &outerCalls);
    Environment::of(&middle)->setMacCalls(&innerCalls);
    Environment::of(&leaf)->macCalls()->open(QUrl("https://quellmark.example"));
    EXPECT_EQ(inner.opened.size(), 1);
    EXPECT_TRUE(outer.opened.isEmpty());

    Environment::of(&middle)->setMacCalls(nullptr);
    EXPECT_EQ(Environment::of(&leaf)->macCalls(), &outerCalls);
}

TEST(MacCallsHandle, ForwardsToItsRecord) {
    Recorded recorded;
    const MacCallsHandle handle(recording(recorded));
    EXPECT_FALSE(handle.isLive());
    handle.copyText("report");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "report");
}

TEST(MacCallsHandle, TheMenuBarQuitsThroughTheEnvironmentsCalls) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport KestrinUI\n"
        "ApplicationWindow { menuBar: StandardMenuBar { objectName: \"bar\"; name: \"Porvalis\" } }",
        QUrl());
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    Recorded recorded;
    MacCallsHandle calls(recording(recorded));
    Environment::of(window.get())->setMacCalls(&calls);

    auto* model = window->findChild<QObject*>("bar")->findChild<kestrin::ui::StandardMenuModel*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->calls(), &calls);
    const auto* app = qobject_cast<kestrin::ui::MenuEntry*>(model->menus().front());
    app->entries().back()->trigger();
    EXPECT_EQ(recorded.quits, 1);
}

}  // namespace
