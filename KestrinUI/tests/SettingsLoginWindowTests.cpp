#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Services/MacCallsHandle.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "Platform/Desktop/Autostart.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using kestrin::ui::Environment;
using kestrin::ui::GlassWindow;
using kestrin::ui::MacCalls;
using kestrin::ui::MacCallsHandle;
using kestrin::ui::LoginItem::Status;

QQuickItem* find(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (auto* child : item->childItems())
        if (auto* found = find(child, name)) return found;
    return nullptr;
}

// The settings shell in a glass window on a real display: a click on "Open at login" goes through
// the General tab's model and the system calls to the desktop's autostart folder, and back. The
// calls are the live autostart layer under an identifier of the test's own, since the test program
// is not inside an app bundle that could name one.
TEST(SettingsLoginWindow, TheSwitchWritesAndRemovesTheAutostartEntry) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on a virtual X display";
    support::TempDir home;
    support::ScopedEnv env(
        {{"XDG_CONFIG_HOME", home.path().string()}, {"XDG_DATA_HOME", (home.path() / "data").string()}});
    const std::string id = "com.example.velvik";
    MacCalls calls;
    calls.loginStatus = [&] { return platform::Autostart::isOn(id) ? Status::on : Status::off; };
    calls.setLogin = [&](bool on) {
        if (on)
            platform::Autostart::enable(id, "Velvik", "/opt/Velvik.app/Contents/MacOS/Velvik");
        else
            platform::Autostart::disable(id);
    };
    MacCallsHandle handle(calls);

    QQmlEngine engine;
    QQmlComponent content(&engine);
    content.setData(R"(
import QtQuick
import KestrinUI
SettingsShell {
    name: "Velvik"
    tabs: SettingsTab.all
    selection: "general"
    label: tab => tab
    content: tab => page
    Component { id: page; GeneralSettingsTab { offersLoginItem: true } }
}
)",
                    QUrl(QStringLiteral("shell.qml")));
    ASSERT_TRUE(content.isReady()) << content.errorString().toStdString();
    GlassWindow window(false, true, true);
    window.show("Settings", {640, 420}, nullptr, nullptr, &content);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
    Environment::of(window.content())->setMacCalls(&handle);

    const auto entry = platform::Autostart::entryFile(id);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switching on" : "switching off");
        auto* row = find(window.content(), "openAtLogin");
        ASSERT_NE(row, nullptr);
        const QPointF track = row->mapToScene({row->width() - 19, row->height() / 2});
        QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, track.toPoint());
        EXPECT_EQ(std::filesystem::exists(entry), on);
        EXPECT_EQ(row->property("checked").toBool(), on);
        if (on) {
            std::ifstream file(entry);
            std::stringstream text;
            text << file.rdbuf();
            EXPECT_NE(text.str().find("Velvik"), std::string::npos);
        }
    }
}

}  // namespace
