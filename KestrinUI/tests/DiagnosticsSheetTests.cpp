// The report sheet's keys in its window on a display: Return and Enter press the button that shows
// the focus ring, and open the mail only from Open in Mail or while no button holds the focus; Ctrl+C
// copies what the user selected in the report.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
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

// The window `component` makes, its sheet (named "sheet") given `handle`'s calls, once it is
// active; none when it could not be made.
std::unique_ptr<QQuickWindow> shown(QQmlComponent& component, MacCallsHandle& handle) {
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    Environment::of(window->findChild<QQuickItem*>(QStringLiteral("sheet")))->setMacCalls(&handle);
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// Tabs until the item named `name` holds the focus, six presses at most; the item that holds it.
QQuickItem* tabTo(QQuickWindow& window, const char* name) {
    for (int press = 0; press < 6 && window.activeFocusItem()->objectName() != QLatin1String(name); ++press)
        QTest::keyClick(&window, Qt::Key_Tab);
    return window.activeFocusItem();
}

TEST(DiagnosticsSheetOnScreen, ReturnPressesTheButtonThatShowsTheFocus) {
    const struct {
        const char* name;
        const char* focused;  // "" for none
        Qt::Key key;
        bool composes;
        bool dismisses;
        bool copies;
    } cases[] = {
        {"Return, no button", "", Qt::Key_Return, true, true, false},
        {"Enter, no button", "", Qt::Key_Enter, true, true, false},
        {"Return on Copy", "copy", Qt::Key_Return, false, false, true},
        {"Return on Cancel", "cancel", Qt::Key_Return, false, true, false},
        {"Enter on Cancel", "cancel", Qt::Key_Enter, false, true, false},
        {"Return on Open in Mail", "openInMail", Qt::Key_Return, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacCalls calls;
        calls.board = QGuiApplication::clipboard();
        calls.board->clear();
        MacCallsHandle handle(calls);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // As the About tab shows it: a dialog window of the sheet over the backdrop.
        component.setData(
            "import QtQuick\nimport KestrinUI\n"
            "Window { id: window; flags: Qt.Dialog; width: 520; height: sheet.implicitHeight; visible: true\n"
            "  property int composes: 0\n  property string composed\n  property int dismissed: 0\n"
            "  Backdrop { anchors.fill: parent }\n"
            "  DiagnosticsSheet { id: sheet; objectName: 'sheet'; anchors.fill: parent; text: 'Velvik "
            "report'\n"
            "    compose: text => { window.composed = text; ++window.composes }\n"
            "    onDismissed: ++window.dismissed } }",
            QUrl());
        const auto window = shown(component, handle);
        ASSERT_TRUE(window);
        auto* sheet = window->findChild<QQuickItem*>(QStringLiteral("sheet"));

        if (*c.focused) {
            auto* button = tabTo(*window, c.focused);
            ASSERT_EQ(button->objectName(), QLatin1String(c.focused));
            auto* ring = button->findChild<QQuickItem*>(QStringLiteral("focusRing"));
            ASSERT_TRUE(ring && ring->isVisible()) << "the button shows the focus";
        }
        QTest::keyClick(window.get(), c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        EXPECT_EQ(window->property("composes").toInt(), c.composes ? 1 : 0);
        EXPECT_EQ(window->property("composed").toString(),
                  c.composes ? QStringLiteral("Velvik report") : QString());
        EXPECT_EQ(window->property("dismissed").toInt(), c.dismisses ? 1 : 0);
        EXPECT_EQ(sheet->property("copied").toBool(), c.copies);
        EXPECT_EQ(calls.board->text(), c.copies ? QStringLiteral("Velvik report") : QString());
    }
}

// A word double-clicked in the report takes the focus from the button that held it, and Ctrl+C
// copies that word, not the whole report.
TEST(DiagnosticsSheetOnScreen, CtrlCCopiesTheWordSelectedInTheReport) {
    MacCalls calls;
    calls.board = QGuiApplication::clipboard();
    calls.board->clear();
    MacCallsHandle handle(calls);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport KestrinUI\n"
        "Window { width: 520; height: sheet.implicitHeight; visible: true\n"
        "  Backdrop { anchors.fill: parent }\n"
        "  DiagnosticsSheet { id: sheet; objectName: 'sheet'; anchors.fill: parent\n"
        "    text: 'Velvik report'; compose: text => {} } }",
        QUrl());
    const auto window = shown(component, handle);
    ASSERT_TRUE(window);
    auto* sheet = window->findChild<QQuickItem*>(QStringLiteral("sheet"));
    auto* button = tabTo(*window, "copy");
    ASSERT_EQ(button->objectName(), QLatin1String("copy"));
    auto* ring = button->findChild<QQuickItem*>(QStringLiteral("focusRing"));

    auto* report = window->findChild<QQuickItem*>(QStringLiteral("report"));
    ASSERT_NE(report, nullptr);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, report->mapToScene(QPointF(16, 16)).toPoint());
    EXPECT_EQ(report->property("selectedText").toString(), QStringLiteral("Velvik"));
    EXPECT_EQ(window->activeFocusItem(), report);
    EXPECT_FALSE(ring->isVisible()) << "the button no longer shows the focus";

    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(calls.board->text(), QStringLiteral("Velvik"));
    EXPECT_FALSE(sheet->property("copied").toBool());
}

}  // namespace
