#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Services/MacCallsHandle.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "Platform/Desktop/Autostart.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using kestrin::ui::DesktopLook;
using kestrin::ui::GlassWindow;
using kestrin::ui::MacCalls;
using kestrin::ui::MacCallsHandle;

QQuickItem* find(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (auto* child : item->childItems())
        if (auto* found = find(child, name)) return found;
    return nullptr;
}

const char* const shell = R"(
import QtQuick
import KestrinUI
SettingsShell {
    property MacCallsHandle calls
    Environment.macCalls: calls
    name: "Velvik"
    tabs: SettingsTab.all
    selection: "general"
    label: tab => tab
    content: tab => page
    Component { id: page; GeneralSettingsTab { offersLoginItem: true } }
}
)";

// The login state and changes of the live layers for the test's own identifier and program (the
// test program is not inside an app bundle that could name them).
// Each answers as the live record does, later, on the main thread.
MacCalls loginCalls(const std::string& id, const std::filesystem::path& program) {
    MacCalls calls;
    const auto onMain = kestrin::ui::Scheduler::executor(kestrin::ui::QtScheduler::shared());
    calls.loginState = [=](std::function<void(kestrin::ui::LoginItem::State)> answer) {
        onMain([=] { answer(kestrin::ui::LoginItem::state(id, program)); });
    };
    calls.setLogin = [=](bool on, kestrin::ui::LoginItem::Done done) {
        kestrin::ui::LoginItem::set(id, "Velvik", program, on, onMain, std::move(done));
    };
    return calls;
}

// Shows the settings shell in `window`, its content made from `content` with `handle`'s calls.
void showShell(GlassWindow& window, QQmlComponent& content, MacCallsHandle& handle) {
    content.setData(shell, QUrl(QStringLiteral("shell.qml")));
    ASSERT_TRUE(content.isReady()) << content.errorString().toStdString();
    window.show("Settings", {640, 420}, nullptr, nullptr, &content,
                {{"calls", QVariant::fromValue(&handle)}});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
}

void writeProgram(const std::filesystem::path& program) {
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// Clicks the switch's track.
void toggle(QQuickWindow& window, QQuickItem& row) {
    const QPointF track = row.mapToScene({row.width() - 19, row.height() / 2});
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, track.toPoint());
}

// Waits until the switch's knob has come to rest at its `on` or off end, for a picture of it.
bool knobAtRest(QQuickItem& row, bool on) {
    auto* knob = find(&row, "knob");
    if (!knob) return false;
    const auto end = on ? knob->parentItem()->width() - knob->width() - 2.5 : 2.5;
    return QTest::qWaitFor([&] { return qFuzzyCompare(knob->x(), end); });
}

// Saves the window in the light and the dark look as <name>-light.png and <name>-dark.png where
// PORVALIS_SCREENSHOTS names a folder.
void saveLooks(QQuickWindow& window, const QString& name) {
    const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    for (const bool dark : {false, true}) {
        DesktopLook::instance()->setDarkOverride(dark);
        QImage image;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            image = window.grabWindow();
            return !image.isNull();
        }));
        image.save(folder + "/" + name + (dark ? "-dark.png" : "-light.png"));
    }
    DesktopLook::instance()->setDarkOverride({});
}

// The switch `row`, on for an entry that starts another copy, pressed twice: it turns the entry
// off, then does not turn it on from this copy. `refused` gives the line under it afterwards, read
// once the entry is gone, in the screenshots named `shot`.
void turnsOffButNotOn(QQuickWindow& window, QQuickItem& row, const std::filesystem::path& entry,
                      const std::function<std::string()>& refused, const QString& shot) {
    for (const int press : {1, 2}) {
        SCOPED_TRACE(press);
        toggle(window, row);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !row.property("checked").toBool(); }));
        EXPECT_FALSE(std::filesystem::exists(entry));
    }
    auto* detail = find(&row, "detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return detail->property("text").toString().toStdString() == refused();
    })) << detail->property("text").toString().toStdString();
    EXPECT_FALSE(std::filesystem::exists(entry));
    ASSERT_TRUE(knobAtRest(row, false));
    saveLooks(window, shot);
}

// The settings shell in a glass window on a real display: a click on "Open at login" goes through
// the General tab's model and the system calls to the desktop's autostart folder, and back.
TEST(SettingsLoginWindow, TheSwitchWritesAndRemovesTheAutostartEntry) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on a virtual X display";
    support::TempDir home;
    support::ScopedEnv env(
        {{"XDG_CONFIG_HOME", home.path().string()}, {"XDG_DATA_HOME", (home.path() / "data").string()}});
    const std::string id = "com.example.velvik";
    const support::TempDir own(support::ownFolder());
    const auto program = own.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    writeProgram(program);
    MacCallsHandle handle(loginCalls(id, program));

    QQmlEngine engine;
    QQmlComponent content(&engine);
    GlassWindow window(false, true, true);
    ASSERT_NO_FATAL_FAILURE(showShell(window, content, handle));

    const auto entry = platform::Autostart::entryFile(id);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switching on" : "switching off");
        auto* row = find(window.content(), "openAtLogin");
        ASSERT_NE(row, nullptr);
        toggle(*window.window(), *row);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::filesystem::exists(entry) == on && row->property("checked").toBool() == on; }));
        if (on) {
            std::ifstream file(entry);
            std::stringstream text;
            text << file.rdbuf();
            EXPECT_NE(text.str().find("Velvik"), std::string::npos);
        }
    }
}

// Where the data folder's path is one the desktops read differently, an entry an earlier version
// wrote for another copy, which keeps starting it.
class SettingsLoginEarlierEntry : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on a virtual X display";
        writeProgram(program);
        writeProgram(other);
        std::filesystem::create_directories(entry.parent_path());
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Velvik\nExec="
                             << platform::Autostart::execValue(other) << " --launched-at-login\n";
    }
    std::string note() const { return kestrin::ui::LoginItem::state(id, program).note; }

    support::TempDir home;
    support::ScopedEnv env{{"XDG_CONFIG_HOME", home.path().string()},
                           {"XDG_DATA_HOME", (home.path() / "o'neil").string()}};
    const std::string id = "com.example.velvik";
    const support::TempDir own{support::ownFolder()};
    const std::filesystem::path program = own.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const std::filesystem::path other =
        home.path() / "Older" / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const std::filesystem::path entry = platform::Autostart::entryFile(id);
    MacCallsHandle handle{loginCalls(id, program)};
};

// The switch reads on, says why the entry does not follow this copy, and turns it off; it cannot
// turn it on again, and says why.
TEST_F(SettingsLoginEarlierEntry, ReadsOnWithItsNoteAndTheSwitchRemovesIt) {
    QQmlEngine engine;
    QQmlComponent content(&engine);
    GlassWindow window(false, true, true);
    ASSERT_NO_FATAL_FAILURE(showShell(window, content, handle));

    auto* row = find(window.content(), "openAtLogin");
    ASSERT_NE(row, nullptr);
    auto* detail = find(row, "detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("checked").toBool(); })) << "read once shown";
    EXPECT_NE(note().find(other.string()), std::string::npos);
    EXPECT_EQ(detail->property("text").toString().toStdString(), note());
    ASSERT_TRUE(knobAtRest(*row, true));
    saveLooks(*window.window(), "SettingsLoginNote");

    turnsOffButNotOn(
        *window.window(), *row, entry, [&] { return kestrin::Copy::Settings::loginFailed() + "\n" + note(); },
        "SettingsLoginRefused");
}

// A copy run from the temporary folder, where other users can change it, while the entry starts
// an installed copy: the switch turns the entry off, and then does not turn it on from this copy;
// the note under it says why and what to do, with no line saying to try again.
TEST(SettingsLoginWindow, TheSwitchDoesNotTurnOnFromACopyOthersCanChange) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on a virtual X display";
    support::TempDir home;
    support::ScopedEnv env(
        {{"XDG_CONFIG_HOME", home.path().string()}, {"XDG_DATA_HOME", (home.path() / "data").string()}});
    const std::string id = "com.example.velvik";
    const support::TempDir own(support::ownFolder());
    const auto installed = own.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    const auto program = home.path() / "Velvik.app" / "Contents" / "MacOS" / "Velvik";
    writeProgram(installed);
    writeProgram(program);
    platform::Autostart::enable(id, "Velvik", installed);
    MacCallsHandle handle(loginCalls(id, program));

    QQmlEngine engine;
    QQmlComponent content(&engine);
    GlassWindow window(false, true, true);
    ASSERT_NO_FATAL_FAILURE(showShell(window, content, handle));
    auto* row = find(window.content(), "openAtLogin");
    ASSERT_NE(row, nullptr);
    auto* detail = find(row, "detail");
    ASSERT_NE(detail, nullptr);
    const auto unsafe = kestrin::Copy::Settings::loginCopyUnsafe(
        std::filesystem::canonical(std::filesystem::temp_directory_path()).string());
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("checked").toBool(); })) << "read once shown";
    EXPECT_EQ(detail->property("text").toString().toStdString(),
              kestrin::Copy::Settings::loginOpensOther(std::filesystem::canonical(installed).string()) + " " +
                  unsafe);

    turnsOffButNotOn(
        *window.window(), *row, platform::Autostart::entryFile(id), [&] { return unsafe; },
        "SettingsLoginUnsafeCopy");
    EXPECT_FALSE(std::filesystem::exists(platform::Autostart::link(id, program)));
}

// Outside the settings shell, the plain look shows the same note under its switch.
TEST_F(SettingsLoginEarlierEntry, ThePlainLookShowsTheNote) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import KestrinUI
Window {
    property MacCallsHandle calls
    width: 600
    height: tab.implicitHeight + 32
    visible: true
    color: Surface.windowBottom
    GeneralSettingsTab {
        id: tab
        Environment.macCalls: calls
        x: 16
        y: 16
        width: 568
        offersLoginItem: true
    }
}
)",
                      QUrl(QStringLiteral("plain.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"calls", QVariant::fromValue(&handle)}})));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    auto* toggle = find(window->contentItem(), "openAtLogin");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggle->property("checked").toBool(); })) << "read once shown";
    auto* label = find(window->contentItem(), "loginNote");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->property("text").toString().toStdString(), note());
    // The controls style slides the handle to the on end, for the picture.
    auto* indicator = toggle->property("indicator").value<QQuickItem*>();
    ASSERT_TRUE(indicator && !indicator->childItems().isEmpty());
    auto* handle = indicator->childItems().last();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qFuzzyCompare(handle->x() + handle->width(), indicator->width()); }));
    saveLooks(*window, "SettingsLoginNotePlain");
}

}  // namespace
