/*
 * Builds the application's main menu and checks its layout, its shortcuts and where each kind of
 * command ends up. Settings, Help and Quit run the callbacks handed in, the edit commands tried
 * here act on the focused text field, and Find is posted on the shared FindBus with the focused
 * window. Quit goes through a MacCalls value, so most tests pass one that just counts, and the
 * last one passes the live calls and expects the process to die.
 */
#include "KestrinUI/Menus/StandardMenus.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "KestrinUI/Menus/FindBus.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::MenuEntry;
namespace StandardMenus = kestrin::ui::StandardMenus;

// Only the quit call is filled in. It keeps a reference to the counter, so the counter must
// outlive the menus built with these calls.
kestrin::ui::MacCalls recordingQuit(int& quits) {
    kestrin::ui::MacCalls calls;
    calls.quit = [&quits] { ++quits; };
    return calls;
}

// Separators become "-", so one list comparison covers the titles, their order and the grouping.
QStringList titles(const MenuEntry& menu) {
    QStringList titles;
    for (const auto* entry : menu.entries()) titles << (entry->isSeparator() ? "-" : entry->title());
    return titles;
}

// Looks only at the menu's direct entries and returns the first match, which still belongs to the
// menu. The result is null when no title matches, so a caller that triggers it at once relies on
// the title being there.
const MenuEntry* entryTitled(const MenuEntry& menu, const QString& title) {
    for (const auto* entry : menu.entries()) {
        if (entry->title() == title) return entry;
    }
    return nullptr;
}

TEST(StandardMenus, HelpIsTheFourthMenuOnlyWithAHelpAction) {
    int quits = 0;
    const auto calls = recordingQuit(quits);
    const auto plain = StandardMenus::mainMenu(
        "Porvalis", [] {}, std::nullopt, calls);
    EXPECT_EQ(titles(*plain), QStringList({"Porvalis", "Edit", "Window"}));

    int helps = 0;
    const auto withHelp = StandardMenus::mainMenu(
        "Porvalis", [] {}, [&helps] { ++helps; }, calls);
    // This has to stop the test on a mismatch, because the next line indexes the fourth entry.
    ASSERT_EQ(titles(*withHelp), QStringList({"Porvalis", "Edit", "Window", "Help"}));
    const auto& help = *withHelp->entries()[3];
    ASSERT_EQ(help.entries().size(), 1);
    EXPECT_EQ(help.entries()[0]->title(), "Porvalis Help");
    help.entries()[0]->trigger();
    EXPECT_EQ(helps, 1);
}

TEST(StandardMenus, ItemsCarryTheirTitlesAndCtrlShortcuts) {
    int quits = 0;
    int settings = 0;
    const auto menu = StandardMenus::mainMenu(
        "Porvalis", [&settings] { ++settings; }, std::nullopt, recordingQuit(quits));
    const auto& app = *menu->entries()[0];
    const auto& edit = *menu->entries()[1];
    EXPECT_EQ(titles(app), QStringList({"About Porvalis", "-", "Settings…", "-", "Quit Porvalis"}));
    EXPECT_EQ(titles(edit),
              QStringList({"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All", "-", "Find"}));
    EXPECT_EQ(titles(*menu->entries()[2]), QStringList({"Minimize", "Zoom", "Close"}));

    // The menus are held by reference, so the table is valid only while the main menu above is
    // alive.
    const struct {
        const MenuEntry& menu;
        const char* title;
        const char* keys;
    } cases[] = {
        {app, "Settings…", "Ctrl+,"},
        {app, "Quit Porvalis", "Ctrl+Q"},
        {edit, "Redo", "Ctrl+Shift+Z"},
        {edit, "Find", "Ctrl+F"},
        {*menu->entries()[2], "Close", "Ctrl+W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto* entry = entryTitled(c.menu, c.title);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->shortcut(), QKeySequence(c.keys));
    }

    entryTitled(app, "Settings…")->trigger();
    entryTitled(app, "Quit Porvalis")->trigger();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(quits, 1);
}

TEST(StandardMenus, FindWithoutAFocusWindowPostsNull) {
    // The focus window is shared by the whole application, so a window left active by another test
    // would turn this into a different case.
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    int quits = 0;
    const auto menu = StandardMenus::mainMenu(
        "Porvalis", [] {}, std::nullopt, recordingQuit(quits));
    // The bus is a single instance used by more than one test; a spy made just before the trigger
    // counts this test's posts alone.
    QSignalSpy posted(&kestrin::ui::FindBus::instance(), &kestrin::ui::FindBus::findRequested);
    entryTitled(*menu->entries()[1], "Find")->trigger();
    ASSERT_EQ(posted.size(), 1);
    // The first front is the first signal received, the second its first argument.
    EXPECT_EQ(posted.front().front().value<QWindow*>(), nullptr);
}

// Edit commands reach the focused text field as the keys they stand for.
TEST(StandardMenus, EditCommandsGoToTheFocusObject) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nWindow { visible: true; width: 200; height: 50\n"
        "  TextInput { objectName: \"field\"; focus: true; text: \"hello\" } }",
        QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->requestActivate();
    // Activation is asynchronous, and until it has happened the application has no focus object
    // for the edit commands to reach.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* field = window->findChild<QObject*>("field");
    ASSERT_EQ(QGuiApplication::focusObject(), field);

    int quits = 0;
    const auto menu = StandardMenus::mainMenu(
        "Porvalis", [] {}, std::nullopt, recordingQuit(quits));
    const auto& edit = *menu->entries()[1];
    // Each command needs the state left by the one before: Select All gives Cut something to
    // remove, Cut gives Undo something to restore, and Undo gives Redo something to repeat. The
    // text goes from "hello" to empty, back to "hello" and to empty again.
    entryTitled(edit, "Select All")->trigger();
    EXPECT_EQ(field->property("selectedText").toString(), "hello");
    entryTitled(edit, "Cut")->trigger();
    EXPECT_EQ(field->property("text").toString(), "");
    entryTitled(edit, "Undo")->trigger();
    EXPECT_EQ(field->property("text").toString(), "hello");
    entryTitled(edit, "Redo")->trigger();
    EXPECT_EQ(field->property("text").toString(), "");

    QSignalSpy posted(&kestrin::ui::FindBus::instance(), &kestrin::ui::FindBus::findRequested);
    // Unlike the edit commands, Find is checked on the bus and not on the field; the signal
    // carries the window so that a receiver can tell which one is meant.
    entryTitled(edit, "Find")->trigger();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.front().front().value<QWindow*>(), window);
}

// Covers ownership: an item moved into a menu keeps its action, and what the action captured,
// alive without help from the code that made it.
TEST(StandardMenus, AnItemFiresAfterItsMakerLetGo) {
    auto menu = MenuEntry::menu("Tools");
    auto fired = std::make_shared<int>(0);
    {
        auto counter = fired;
        auto item = MenuEntry::item("Count", QKeySequence("Ctrl+K"), [counter] { ++*counter; });
        menu->add(std::move(item));
    }
    // One count is the test's own pointer and the other is the copy captured in the action. The
    // block's local copy has ended, so a third count would mean that something else kept the
    // state.
    ASSERT_EQ(fired.use_count(), 2) << "only the item holds the action's state";
    menu->entries().front()->trigger();
    EXPECT_EQ(*fired, 1);
    // Adding the item also makes the menu its QObject parent.
    EXPECT_EQ(menu->entries().front()->parent(), menu.get());
}

TEST(StandardMenusDeathTest, QuitFromTheMenuReachesTheGuardOfTheLiveCalls) {
    // In this style GoogleTest starts the test program afresh for the dying child instead of only
    // forking, which matters when a GUI application may already have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The menu is built inside the statement, so it is made and triggered in the child process;
    // the test process itself carries on. The text below must match what the child writes to
    // stderr, so a death for another reason does not pass.
    EXPECT_DEATH(
        {
            const auto menu = StandardMenus::mainMenu(
                "Porvalis", [] {}, std::nullopt, kestrin::ui::LiveMacCalls::make(true));
            entryTitled(*menu->entries()[0], "Quit Porvalis")->trigger();
        },
        "Quit under the test host: a test reached the live system calls");
}

}  // namespace
