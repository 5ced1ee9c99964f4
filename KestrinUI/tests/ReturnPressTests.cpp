// Return and Enter press the kit's button that holds the keyboard focus, as Space does, and reach a
// page's default action (its own key handler or its window's Return shortcut) only while no button
// holds it. Keys come to a real window, through the path a display's keys take.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

// A key of the held Return: X11 repeats a held key as pairs of release and press, both marked.
void sendReturn(QQuickWindow& window, QEvent::Type type, bool repeat) {
    // The last argument sets QKeyEvent's auto-repeat flag, which QTest::keyClick offers no way to
    // set.
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(&window, &key);
}

TEST(ReturnPress, PressesTheFocusedButtonElseThePagesDefault) {
    // Each snippet leaves its brace open. The template below adds the object name, position and
    // click counter to it, then closes it.
    const char* buttons[] = {
        "PillButton { text: 'Remove'",
        "TextButton { text: 'More about'",
        "CircleSymbolButton { symbol: 'chevron.left'; label: 'Back'",
        "DangerButton { text: 'Move to Trash'",
        "RowIconButton { symbol: 'gearshape'; label: 'Settings'",
    };
    // Just one of the two snippets is filled in each entry: `onPage` goes inside the focused Item,
    // `onWindow` beside it as a child of the window.
    const struct {
        const char* name;
        const char* onPage;
        const char* onWindow;
    } defaults[] = {
        {"a page's key handler",
         "Keys.onPressed: event => { if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {"
         " ++window.defaults; event.accepted = true } }",
         ""},
        {"a window's Return shortcut", "",
         "Shortcut { sequences: ['Return', 'Enter']; onActivated: ++window.defaults }"},
    };
    for (const auto* button : buttons) {
        for (const auto& action : defaults) {
            SCOPED_TRACE(std::string(button) + " over " + action.name);
            // A new engine and window for each pairing start both counters at 0. The engine is
            // declared first so that it outlives the component and the window made from it.
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData(
                QStringLiteral("import QtQuick\nimport KestrinUI\n"
                               "Window { id: window; width: 300; height: 120; visible: true\n"
                               "  property int defaults: 0\n  property int presses: 0\n"
                               "  Item { anchors.fill: parent; focus: true; %1\n"
                               "    %2; objectName: 'button'; x: 20; y: 20\n"
                               "      onClicked: ++window.presses } }\n"
                               "  %3 }")
                    .arg(QLatin1String(action.onPage), QLatin1String(button), QLatin1String(action.onWindow))
                    .toUtf8(),
                QUrl());
            std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
            ASSERT_TRUE(window) << component.errorString().toStdString();
            window->requestActivate();
            // The focus checks and the window's shortcut depend on this window being the active
            // one.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            const auto count = [&](const char* name) { return window->property(name).toInt(); };

            // The page's Item starts with the focus, so this key belongs to the default action.
            QTest::keyClick(window.get(), Qt::Key_Return);
            EXPECT_EQ(count("defaults"), 1) << "no button holds the focus";
            EXPECT_EQ(count("presses"), 0);

            // Tab moves the focus from the Item to the button; the steps below mean nothing unless
            // it arrives there.
            QTest::keyClick(window.get(), Qt::Key_Tab);
            ASSERT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("button"));
            QTest::keyClick(window.get(), Qt::Key_Return);
            // The keypad's Enter is a key code of its own, so it is pressed as well as Return;
            // together they make two presses.
            QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(count("presses"), 2);

            // The held key sends four presses and four releases in all, of which only the first
            // press and the last release are unmarked. The count may go from 2 to 3, not to 6.
            sendReturn(*window, QEvent::KeyPress, false);
            for (int repeat = 0; repeat < 3; ++repeat) {
                sendReturn(*window, QEvent::KeyRelease, true);
                sendReturn(*window, QEvent::KeyPress, true);
            }
            sendReturn(*window, QEvent::KeyRelease, false);
            EXPECT_EQ(count("presses"), 3) << "a held Return presses once";
            // Still the 1 from before Tab: no key sent to the button also reached the default.
            EXPECT_EQ(count("defaults"), 1);
        }
    }
}

}  // namespace
