#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "KestrinKit/Shortcuts/Shortcut.h"
#include "Platform/Desktop/XkbKeymap.h"

// The desktop's own keyboard shortcuts that are switched on, for ShortcutConflicts. Never fails
// loudly: anything unreadable gives the empty set.
namespace kestrin::ui::SystemShortcuts {

// GNOME (and desktops on its settings): the accelerators of the window manager, the shell and the
// media keys, through `gsettings`; KDE: kglobalshortcutsrc. Keys are found in the layout of the X
// server's core keyboard; without X11, the US layout. Other desktops: the empty set.
std::unordered_set<Shortcut> enabled();

// A GTK accelerator ("<Super><Shift>Left", "<Primary>q"); none when a modifier or the key is
// unknown or the key has no position.
std::optional<Shortcut> gtkAccelerator(std::string_view text, const platform::XkbKeymap& keymap);
// A Qt key sequence of one chord ("Meta+Shift+Left", "Ctrl+Alt+Del"), likewise.
std::optional<Shortcut> qtKeySequence(std::string_view text, const platform::XkbKeymap& keymap);

// `gsettings list-recursively` output: every accelerator in a value (a string or a list of them);
// empty, "disabled" and unparsable values are skipped.
std::unordered_set<Shortcut> ofGsettings(std::string_view text, const platform::XkbKeymap& keymap);
// kglobalshortcutsrc: the active shortcuts (first field, tab-separated alternatives) of every
// action; "none" and unparsable ones are skipped.
std::unordered_set<Shortcut> ofKdeGlobalShortcuts(std::string_view text, const platform::XkbKeymap& keymap);

}  // namespace kestrin::ui::SystemShortcuts
