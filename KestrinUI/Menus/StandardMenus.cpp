#include "KestrinUI/Menus/StandardMenus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Menus/FindBus.h"

namespace kestrin::ui::StandardMenus {
namespace {

// An Edit command reaches whatever has the focus as the key press its shortcut stands for, so
// text fields and views handle it as they handle the keys.
std::function<void()> sendKeys(const QKeySequence& keys) {
    return [keys] {
        auto* target = QGuiApplication::focusObject();
        if (!target || keys.isEmpty()) return;
        const auto combination = keys[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    };
}

}  // namespace

std::unique_ptr<MenuEntry> mainMenu(const QString& name, std::function<void()> settings,
                                    std::optional<std::function<void()>> help, const MacCalls& calls) {
    namespace Menus = kestrin::Copy::Menus;
    const auto appName = name.toStdString();
    auto main = MenuEntry::menu(name);

    auto* app = main->add(MenuEntry::menu(name));
    app->add(MenuEntry::item(qtText(Menus::settings()), QKeySequence("Ctrl+,"), std::move(settings)));
    app->add(MenuEntry::separatorEntry());
    app->add(MenuEntry::item(qtText(Menus::quit(appName)), QKeySequence("Ctrl+Q"), calls.quit));

    auto* edit = main->add(MenuEntry::menu(qtText(Menus::edit())));
    const auto editItem = [&](const std::string& title, const char* keys) {
        edit->add(MenuEntry::item(qtText(title), QKeySequence(keys), sendKeys(QKeySequence(keys))));
    };
    editItem(Menus::undo(), "Ctrl+Z");
    editItem(Menus::redo(), "Ctrl+Shift+Z");
    edit->add(MenuEntry::separatorEntry());
    editItem(Menus::cut(), "Ctrl+X");
    editItem(Menus::copy(), "Ctrl+C");
    editItem(Menus::paste(), "Ctrl+V");
    editItem(Menus::selectAll(), "Ctrl+A");
    edit->add(MenuEntry::separatorEntry());
    edit->add(MenuEntry::item(qtText(Menus::find()), QKeySequence("Ctrl+F"),
                              [] { FindBus::instance().post(QGuiApplication::focusWindow()); }));

    auto* window = main->add(MenuEntry::menu(qtText(Menus::window())));
    window->add(MenuEntry::item(qtText(Menus::minimize()), QKeySequence("Ctrl+M"), [] {
        if (auto* focus = QGuiApplication::focusWindow()) focus->showMinimized();
    }));
    window->add(MenuEntry::item(qtText(Menus::close()), QKeySequence("Ctrl+W"), [] {
        if (auto* focus = QGuiApplication::focusWindow()) focus->close();
    }));

    if (help) {
        auto* helpMenu = main->add(MenuEntry::menu(qtText(Menus::help())));
        helpMenu->add(
            MenuEntry::item(qtText(Menus::helpFor(appName)), QKeySequence("Ctrl+?"), std::move(*help)));
    }
    return main;
}

}  // namespace kestrin::ui::StandardMenus
