#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "KestrinUI/Menus/MenuEntry.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/System/MacCalls.h"

namespace kestrin::ui::StandardMenus {

// The family's main menu: the application menu (About <name> through `about`, Settings Ctrl+,,
// Quit Ctrl+Q through `calls`), Edit (Undo, Redo Ctrl+Shift+Z, Cut, Copy, Paste, Select All, each
// sent as its key to the focus object and enabled only while that object takes it; Find Ctrl+F
// posted on the FindBus with the focus window or null, enabled while that window has a find
// field), Window (Minimize Ctrl+M, Zoom, Close Ctrl+W on the focus window) and, only with a help
// action, Help ("<name> Help"). Ctrl stands for the platform's Command, as Linux users expect.
std::unique_ptr<MenuEntry> mainMenu(const QString& name, std::function<void()> settings,
                                    std::optional<std::function<void()>> help = std::nullopt,
                                    const MacCalls& calls = LiveMacCalls::shared(),
                                    std::function<void()> about = {});

}  // namespace kestrin::ui::StandardMenus
