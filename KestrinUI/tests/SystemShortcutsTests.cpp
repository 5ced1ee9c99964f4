/*
 * Checks how shortcuts taken by the desktop are read into the application's own key codes and
 * modifiers. Single accelerators are tried first, in the GTK and the Qt notation, then whole
 * settings texts in the gsettings and KDE formats, which hold many of them. Key names are looked
 * up in a US keymap, so the results do not depend on the machine's keyboard. Entries that cannot
 * be expressed are left out and the rest are kept.
 */
#include "KestrinUI/Shortcuts/SystemShortcuts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "KestrinUI/Shortcuts/KeyCodeMap.h"

#include "tests/support/ScopedEnv.h"

namespace {

using kestrin::Shortcut;
using Mods = Shortcut::Modifiers;
namespace SystemShortcuts = kestrin::ui::SystemShortcuts;

const platform::XkbKeymap& usKeymap() {
    // Built on the first call and shared by the tests after that.
    static const auto keymap = platform::XkbKeymap::ofLayout("us");
    return *keymap;
}

TEST(SystemShortcuts, Accelerators) {
    // Super and Meta become command, Alt becomes option, Primary and Control become control. An
    // unknown modifier such as Hyper makes the whole text unreadable; dropping it would report
    // plain A as taken.
    const struct {
        const char* text;
        bool gtk;
        std::optional<Shortcut> expect;
    } cases[] = {
        {"<Super>Left", true, Shortcut{123, Mods::command}},
        {"<Super><Shift>Page_Up", true, Shortcut{116, {Mods::command, Mods::shift}}},
        {"<Primary><Alt>t", true, Shortcut{17, {Mods::control, Mods::option}}},
        {"<Control><Alt>Delete", true, Shortcut{117, {Mods::control, Mods::option}}},
        {"<Alt>F4", true, Shortcut{118, Mods::option}},
        {"<Super>l", true, Shortcut{37, Mods::command}},
        {"Print", true, std::nullopt},  // Print has no position in the stored key codes
        {"<Super>Above_Tab", true, std::nullopt},
        {"<Hyper>a", true, std::nullopt},
        {"<Super", true, std::nullopt},
        {"disabled", true, std::nullopt},
        {"", true, std::nullopt},
        {"Meta+Left", false, Shortcut{123, Mods::command}},
        {"Ctrl+Alt+Del", false, Shortcut{117, {Mods::control, Mods::option}}},
        {"Meta+Shift+A", false, Shortcut{0, {Mods::command, Mods::shift}}},
        {"Alt+F2", false, Shortcut{120, Mods::option}},
        {"Ctrl+Esc", false, Shortcut{53, Mods::control}},
        {"Meta+PgUp", false, Shortcut{116, Mods::command}},
        {"Meta++", false, std::nullopt},  // the plus key is Shift-= on a US keyboard, no key of its own
        {"Ctrl+,", false, Shortcut{43, Mods::control}},
        {"Launch (1)", false, std::nullopt},
        {"Hyper+A", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = c.gtk ? SystemShortcuts::gtkAccelerator(c.text, usKeymap())
                                  : SystemShortcuts::qtKeySequence(c.text, usKeymap());
        EXPECT_EQ(parsed, c.expect);
    }
}

TEST(SystemShortcuts, GsettingsListing) {
    // One setting to a line: schema, key, value. The value may be a list, a single string as for
    // logout, an empty typed list, or no shortcut at all, such as the number 6. Items are judged
    // one by one, so '<Super>l' counts although XF86ScreenSaver beside it does not.
    const char* listing =
        "org.gnome.desktop.wm.keybindings switch-to-workspace-left ['<Super>Page_Up', '<Super><Alt>Left', "
        "'<Control><Alt>Left']\n"
        "org.gnome.desktop.wm.keybindings toggle-fullscreen @as []\n"
        "org.gnome.desktop.wm.keybindings maximize ['<Super>Up']\n"
        "org.gnome.desktop.wm.keybindings begin-move ['disabled']\n"
        "org.gnome.desktop.wm.keybindings minimize ['']\n"
        "org.gnome.shell.keybindings toggle-overview ['<Super>s']\n"
        "org.gnome.settings-daemon.plugins.media-keys screensaver-static ['<Super>l', 'XF86ScreenSaver']\n"
        "org.gnome.settings-daemon.plugins.media-keys custom-keybindings ['/org/gnome/custom0/']\n"
        "org.gnome.settings-daemon.plugins.media-keys volume-step 6\n"
        "org.gnome.settings-daemon.plugins.media-keys logout '<Control><Alt>Delete'\n"
        "broken line";
    const std::unordered_set<Shortcut> expect{
        {116, Mods::command},
        {123, {Mods::command, Mods::option}},
        {123, {Mods::control, Mods::option}},
        {126, Mods::command},
        {1, Mods::command},
        {37, Mods::command},
        {117, {Mods::control, Mods::option}},
    };
    EXPECT_EQ(SystemShortcuts::ofGsettings(listing, usKeymap()), expect);
}

TEST(SystemShortcuts, KdeGlobalShortcuts) {
    // The value holds the current shortcuts, the default and a description, separated by commas; a
    // tab separates several current ones. Only the first field counts: with "none" or nothing
    // there, the defaults Alt+F4 and Ctrl+F9 must not appear in the result. The comment line has a
    // readable shortcut in it and is still skipped.
    const char* file =
        "[kwin]\n"
        "_k_friendly_name=KWin\n"
        "Switch to Desktop 1=Ctrl+F1,Ctrl+F1,Switch to Desktop 1\n"
        "Window Maximize=Meta+PgUp\tMeta+Up,Meta+PgUp,Maximize Window\n"
        "Window Close=none,Alt+F4,Close Window\n"
        "Expose=,Ctrl+F9,Toggle Present Windows\n"
        "\n"
        "[ksmserver]\n"
        "Lock Session=Meta+L\tScreensaver,Meta+L\tScreensaver,Lock Session\n"
        "# a comment=Ctrl+Q,,\n";
    const std::unordered_set<Shortcut> expect{
        {122, Mods::control},
        {116, Mods::command},
        {126, Mods::command},
        {37, Mods::command},
    };
    EXPECT_EQ(SystemShortcuts::ofKdeGlobalShortcuts(file, usKeymap()), expect);
}

TEST(SystemShortcuts, AnUnknownDesktopHasNone) {
    // Kept in a named variable so that it lives until the end of the test; a temporary would be
    // gone before enabled() runs.
    const support::ScopedEnv env{{"XDG_CURRENT_DESKTOP", "Nowhere"}};
    EXPECT_TRUE(SystemShortcuts::enabled().empty());
}

}  // namespace
