// The About tab's links are buttons: Tab reaches each of them in both looks, and Space on one
// opens its address through the environment's system calls. Qt Quick Test cannot hand a view a
// recording record of system calls, so this runs here.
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

TEST(AboutLinks, TabReachesEveryLinkAndSpaceOpensIt) {
    for (const bool glass : {true, false}) {
        SCOPED_TRACE(glass ? "glass" : "plain");
        // Declaration order matters, since destruction runs backwards: the window goes first, then
        // the engine, then the handle the environment points to, and last the list the recording
        // lambda writes into.
        QList<QUrl> opened;
        MacCalls calls;
        calls.open = [&opened](const QUrl& url) { opened.append(url); };
        MacCallsHandle handle(calls);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport KestrinUI\n"
            "Window { width: 620; height: 800; visible: true\n"
            "  AboutSettingsTab { objectName: 'tab'; width: 604; aboutLine: 'Counts the things you keep.'\n"
            "    Component.onCompleted: model.info = {CFBundleDisplayName: 'Velvik',\n"
            "      CFBundleShortVersionString: '1.4', CFBundleVersion: '27', KSSupportEmail: "
            "'help@example.com',\n"
            "      KSSiteURL: 'https://example.com/velvik'} } }",
            QUrl());
        // The caller owns what create() returns. Broken QML gives null here, and the assertion
        // then prints the component's own errors.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        auto* tab = window->findChild<QQuickItem*>(QStringLiteral("tab"));
        Environment::of(tab)->setMacCalls(&handle);
        Environment::of(tab)->setSettingsGlass(glass);
        window->requestActivate();
        // Key presses only move the active focus in an active window, so the Tab loop must not
        // start before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        auto* model = tab->property("model").value<QObject*>();
        const QList<QUrl> expected{model->property("siteLink").toUrl(),
                                   model->property("supportLink").toUrl()};
        // The expected addresses come from the model itself, so both are pinned down first; two
        // empty links would otherwise prove nothing.
        ASSERT_EQ(expected.front(), QUrl(QStringLiteral("https://example.com/velvik")));
        ASSERT_EQ(expected.back().scheme(), QStringLiteral("mailto"));

        QHash<QUrl, QQuickItem*> reached;
        // Eight presses leave room for stops that are not links. Those have no true "link"
        // property and are skipped, and a link met twice keeps one entry because the address is
        // the key.
        for (int press = 0; press < 8; ++press) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            auto* focused = window->activeFocusItem();
            if (focused && focused->property("link").toBool())
                reached.insert(focused->property("address").toUrl(), focused);
        }
        for (const auto& url : expected) {
            SCOPED_TRACE(url.toString().toStdString());
            ASSERT_TRUE(reached.contains(url)) << "Tab never reaches the link";
            // Focus is set directly, so each Space press is independent of where the Tab loop
            // ended.
            reached.value(url)->forceActiveFocus(Qt::TabFocusReason);
            opened.clear();
            QTest::keyClick(window.get(), Qt::Key_Space);
            EXPECT_EQ(opened, QList<QUrl>{url});
        }
    }
}

}  // namespace
