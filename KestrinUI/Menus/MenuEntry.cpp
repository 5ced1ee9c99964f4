/*
 * Builds menu trees from entries that the factories return unattached and add then hands to a
 * parent.
 */
#include "KestrinUI/Menus/MenuEntry.h"

namespace kestrin::ui {

std::unique_ptr<MenuEntry> MenuEntry::item(QString title, QKeySequence shortcut, std::function<void()> action,
                                           std::function<bool()> enabled) {
    std::unique_ptr<MenuEntry> entry(new MenuEntry);
    entry->title_ = std::move(title);
    entry->shortcut_ = std::move(shortcut);
    entry->action_ = std::move(action);
    entry->enabled_ = std::move(enabled);
    return entry;
}

std::unique_ptr<MenuEntry> MenuEntry::separatorEntry() {
    std::unique_ptr<MenuEntry> entry(new MenuEntry);
    entry->separator_ = true;
    return entry;
}

std::unique_ptr<MenuEntry> MenuEntry::menu(QString title) {
    std::unique_ptr<MenuEntry> entry(new MenuEntry);
    entry->title_ = std::move(title);
    entry->menu_ = true;
    return entry;
}

MenuEntry* MenuEntry::add(std::unique_ptr<MenuEntry> entry) {
    // Ownership passes here from the unique_ptr to the QObject parent, so the returned pointer is
    // only borrowed. The entry must not be null.
    auto* added = entry.release();
    added->setParent(this);
    entries_ << added;
    return added;
}

void MenuEntry::trigger() const {
    // Calling an empty std::function throws, and separators and menus have no action.
    if (action_) action_();
}

bool MenuEntry::isEnabled() const {
    // Separators and menus, having no test, also report true.
    return !enabled_ || enabled_();
}

}  // namespace kestrin::ui
