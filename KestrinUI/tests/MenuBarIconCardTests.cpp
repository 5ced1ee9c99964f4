// The Quit button reaches the system calls: a click in a real window runs the environment's quit
// once. Qt Quick Test cannot hand a view a recording record of system calls, so this runs here.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Services/MacCallsHandle.h"

namespace {

using kestrin::ui::Environment;
using kestrin::ui::MacCalls;
using kestrin::ui::MacCallsHandle;

TEST(MenuBarIconCard, TurningTheItemOffOffersQuitWhichQuitsOnce) {
    int quits = 0;
    MacCalls calls;
    calls.quit = [&quits] { ++quits; };
    // The environment is given this handle's address, so it is declared before the engine and the
    // window and outlives both.
    MacCallsHandle handle(calls);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport KestrinUI\n"
        "Window { width: 520; height: 200; visible: true\n"
        "  MenuBarIconCard { objectName: 'card'; width: 500; app: 'Velvik' } }",
        QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* card = window->findChild<QQuickItem*>(QStringLiteral("card"));
    Environment::of(card)->setMacCalls(&handle);

    auto* quit = window->findChild<QQuickItem*>(QStringLiteral("quit"));
    auto* toggle = window->findChild<QQuickItem*>(QStringLiteral("showIcon"));
    // Both are dereferenced below, so a renamed objectName stops the test here. The hidden button
    // is found too, as findChild goes by the object tree, not by visibility.
    ASSERT_TRUE(quit && toggle);
    EXPECT_FALSE(quit->isVisible());

    // Aims at the track: 19 px in from the right edge, at half height. mapToScene turns this into
    // the window coordinates that mouseClick expects.
    const QPointF track = toggle->mapToScene({toggle->width() - 19, toggle->height() / 2});
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, track.toPoint());
    EXPECT_FALSE(card->property("isOn").toBool());
    ASSERT_TRUE(quit->isVisible());
    EXPECT_EQ(quit->property("text").toString(), QStringLiteral("Quit Velvik"));
    // Turning the item off just offers the button. A count still at zero shows the toggle itself
    // does not quit, so the 1 below comes from the second click.
    EXPECT_EQ(quits, 0);

    const QPointF middle = quit->mapToScene({quit->width() / 2, quit->height() / 2});
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    EXPECT_EQ(quits, 1);
}

}  // namespace
