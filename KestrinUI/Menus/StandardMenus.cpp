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

// Whether the focus object takes `keys` as the Edit command they stand for. Qt's text items claim
// their editing keys in the shortcut override sent ahead of a key, and a text item tells in `state`
// (canUndo, selectedText, …) whether the command has anything to act on.
bool focusTakes(const QKeySequence& keys, const char* state) {
    auto* target = QGuiApplication::focusObject();
    if (!target || keys.isEmpty()) return false;
    const auto combination = keys[0];
    QKeyEvent probe(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
    probe.ignore();
    QCoreApplication::sendEvent(target, &probe);
    if (!probe.isAccepted()) return false;
    const auto value = target->property(state);
    if (!value.isValid()) return true;
    return value.typeId() == QMetaType::QString ? !value.toString().isEmpty() : value.toBool();
}

// Zoom toggles between the window's own size and the largest the desktop gives it.
void zoom(QWindow& window) {
    if (window.windowStates() & Qt::WindowMaximized)
        window.showNormal();
    else
        window.showMaximized();
}

}  // namespace

std::unique_ptr<MenuEntry> mainMenu(const QString& name, std::function<void()> settings,
                                    std::optional<std::function<void()>> help, const MacCalls& calls,
                                    std::function<void()> about) {
    namespace Menus = kestrin::Copy::Menus;
    const auto appName = name.toStdString();
    auto main = MenuEntry::menu(name);

    auto* app = main->add(MenuEntry::menu(name));
    app->add(MenuEntry::item(qtText(Menus::about(appName)), {}, std::move(about)));
    app->add(MenuEntry::separatorEntry());
    app->add(MenuEntry::item(qtText(Menus::settings()), QKeySequence("Ctrl+,"), std::move(settings)));
    app->add(MenuEntry::separatorEntry());
    app->add(MenuEntry::item(qtText(Menus::quit(appName)), QKeySequence("Ctrl+Q"), calls.quit));

    auto* edit = main->add(MenuEntry::menu(qtText(Menus::edit())));
    const auto editItem = [&](const std::string& title, const char* keys, const char* state) {
        const QKeySequence sequence(keys);
        edit->add(MenuEntry::item(qtText(title), sequence, sendKeys(sequence),
                                  [sequence, state] { return focusTakes(sequence, state); }));
    };
    editItem(Menus::undo(), "Ctrl+Z", "canUndo");
    editItem(Menus::redo(), "Ctrl+Shift+Z", "canRedo");
    edit->add(MenuEntry::separatorEntry());
    editItem(Menus::cut(), "Ctrl+X", "selectedText");
    editItem(Menus::copy(), "Ctrl+C", "selectedText");
    editItem(Menus::paste(), "Ctrl+V", "canPaste");
    editItem(Menus::selectAll(), "Ctrl+A", "text");
    edit->add(MenuEntry::separatorEntry());
    edit->add(MenuEntry::item(
        qtText(Menus::find()), QKeySequence("Ctrl+F"),
        [] { FindBus::instance().post(QGuiApplication::focusWindow()); },
        [] { return FindBus::instance().hasField(QGuiApplication::focusWindow()); }));

    auto* window = main->add(MenuEntry::menu(qtText(Menus::window())));
    window->add(MenuEntry::item(qtText(Menus::minimize()), QKeySequence("Ctrl+M"), [] {
        if (auto* focus = QGuiApplication::focusWindow()) focus->showMinimized();
    }));
    window->add(MenuEntry::item(qtText(Menus::zoom()), {}, [] {
        if (auto* focus = QGuiApplication::focusWindow()) zoom(*focus);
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
