/*
 * Collects the desktop's shortcuts as positions of macOS key codes, so they can be compared with
 * stored ones. enabled picks the source from the desktop's name, obtains one keymap and passes the
 * settings text to ofGsettings or ofKdeGlobalShortcuts. These cut the text into single
 * accelerators for gtkAccelerator or qtKeySequence, which gather the modifiers and leave the key
 * name to shortcutOf. A part that cannot be understood drops its own accelerator and not the
 * others. On GNOME the work includes running an external program and waiting for it.
 */
#include "KestrinUI/Shortcuts/SystemShortcuts.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <cctype>
#include <utility>

#include "KestrinUI/Shortcuts/KeyCodeMap.h"

namespace kestrin::ui::SystemShortcuts {

namespace {

using Modifiers = Shortcut::Modifiers;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal takes no end for b and would read past a
    // shorter one. The casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<Modifiers> modifierNamed(std::string_view name) {
    // Serves both notations: "<Primary>" from GTK and "Ctrl" from Qt both give control. Spelling
    // is compared without regard to case.
    static constexpr std::array<std::pair<std::string_view, Modifiers>, 12> names{{
        {"control", Modifiers::control},
        {"ctrl", Modifiers::control},
        {"ctl", Modifiers::control},
        {"primary", Modifiers::control},
        {"alt", Modifiers::option},
        {"mod1", Modifiers::option},
        {"shift", Modifiers::shift},
        {"shft", Modifiers::shift},
        {"super", Modifiers::command},
        {"meta", Modifiers::command},
        {"mod4", Modifiers::command},
        {"win", Modifiers::command},
    }};
    for (const auto& [known, member] : names)
        if (equalsIgnoringCase(known, name)) return member;
    return std::nullopt;
}

// Goes from key symbol to X key code to macOS key code, and each step may give none. An
// accelerator of modifiers alone, such as "<Super>", arrives with an empty name and is dropped.
std::optional<Shortcut> shortcutOf(std::string_view keysymName, Modifiers modifiers,
                                   const platform::XkbKeymap& keymap) {
    if (keysymName.empty()) return std::nullopt;
    const auto xKey = keymap.keycodeOf(keysymName);
    if (!xKey) return std::nullopt;
    const auto macKey = KeyCodeMap::macKeyCode(*xKey);
    if (!macKey) return std::nullopt;
    return Shortcut{*macKey, modifiers};
}

// Qt's names of keys whose X key symbol is named otherwise.
std::string_view keysymOfQtName(std::string_view name) {
    // Matched without regard to case, so "esc" finds "Escape". Names not listed, such as "Left" or
    // "F5", are returned unchanged and looked up as key symbols directly.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> aliases{{
        {"Esc", "Escape"},     {"Del", "Delete"},
        {"Ins", "Insert"},     {"PgUp", "Prior"},
        {"PgDown", "Next"},    {"Backspace", "BackSpace"},
        {"Enter", "KP_Enter"}, {"Space", "space"},
        {"+", "plus"},         {"-", "minus"},
        {"=", "equal"},        {",", "comma"},
        {".", "period"},       {"/", "slash"},
        {";", "semicolon"},    {"'", "apostrophe"},
        {"[", "bracketleft"},  {"]", "bracketright"},
        {"\\", "backslash"},   {"`", "grave"},
        {"Print", "Print"},    {"Backtab", "ISO_Left_Tab"},
    }};
    for (const auto& [qt, keysym] : aliases)
        if (equalsIgnoringCase(qt, name)) return keysym;
    return name;
}

// The result points into the caller's text and lives only as long as that does.
std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <typename Each>
void forEachLine(std::string_view text, Each each) {
    // A last line without a newline is still handed over, while a final newline adds no empty
    // line: "a\nb" and "a\nb\n" both give "a" and "b".
    while (!text.empty()) {
        const auto end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::optional<platform::XkbKeymap> currentKeymap() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr)
        if (auto keymap = platform::XkbKeymap::ofDevice(x11->connection())) return keymap;
    // Reached without X11 and also when the device's keymap could not be obtained.
    return platform::XkbKeymap::ofLayout("us");
}

// Fixed program and arguments, no shell; a missing tool or schema gives nothing.
std::string gsettingsListing(const QString& schema) {
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("list-recursively"), schema});
    // Blocks the calling thread for up to five seconds. A program that could not be started fails
    // here too, and one still running is killed when `process` is destroyed.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::optional<Shortcut> gtkAccelerator(std::string_view text, const platform::XkbKeymap& keymap) {
    Modifiers modifiers;
    // Each round takes one modifier off the front: "<Super><Shift>Left" becomes "<Shift>Left",
    // then "Left", which is the key. An unclosed or unknown modifier rejects the whole text, since
    // leaving it out would report a different shortcut.
    while (!text.empty() && text.front() == '<') {
        const auto close = text.find('>');
        if (close == std::string_view::npos) return std::nullopt;
        const auto member = modifierNamed(text.substr(1, close - 1));
        if (!member) return std::nullopt;
        modifiers.insert(*member);
        text.remove_prefix(close + 1);
    }
    return shortcutOf(text, modifiers, keymap);
}

std::optional<Shortcut> qtKeySequence(std::string_view text, const platform::XkbKeymap& keymap) {
    text = trimmedView(text);
    Modifiers modifiers;
    // Each "+" ends a modifier, except a final one, which is the plus key itself.
    for (auto plus = text.find('+'); plus != std::string_view::npos && plus + 1 < text.size();
         plus = text.find('+')) {
        // In "Ctrl++" the first plus ends "Ctrl" and leaves "+", whose plus is last, so the loop
        // stops with "+" as the key. A sequence of two chords fails here: "Ctrl+X, Ctrl+C" offers
        // "X, Ctrl" as a modifier.
        const auto member = modifierNamed(text.substr(0, plus));
        if (!member) return std::nullopt;
        modifiers.insert(*member);
        text.remove_prefix(plus + 1);
    }
    return shortcutOf(keysymOfQtName(text), modifiers, keymap);
}

std::unordered_set<Shortcut> ofGsettings(std::string_view text, const platform::XkbKeymap& keymap) {
    std::unordered_set<Shortcut> shortcuts;
    forEachLine(text, [&](std::string_view line) {
        // "<schema> <key> <value>": the value's quoted strings are the accelerators.
        const auto schemaEnd = line.find(' ');
        // A missing first space is carried over as npos, so the one check below covers both.
        const auto keyEnd = schemaEnd == std::string_view::npos ? schemaEnd : line.find(' ', schemaEnd + 1);
        if (keyEnd == std::string_view::npos) return;
        std::string_view value = line.substr(keyEnd + 1);
        while (true) {
            // From "['<Super>d', '<Alt>F4']" this takes <Super>d, then <Alt>F4. An empty list has
            // no quotes and adds nothing.
            const auto open = value.find('\'');
            if (open == std::string_view::npos) break;
            const auto close = value.find('\'', open + 1);
            if (close == std::string_view::npos) break;
            if (const auto shortcut = gtkAccelerator(value.substr(open + 1, close - open - 1), keymap))
                shortcuts.insert(*shortcut);
            value.remove_prefix(close + 1);
        }
    });
    return shortcuts;
}

std::unordered_set<Shortcut> ofKdeGlobalShortcuts(std::string_view text, const platform::XkbKeymap& keymap) {
    std::unordered_set<Shortcut> shortcuts;
    forEachLine(text, [&](std::string_view line) {
        line = trimmedView(line);
        // Group headers, comments and blank lines hold no shortcuts, and _k_friendly_name entries
        // carry a display name instead of one.
        if (line.empty() || line.front() == '[' || line.front() == '#') return;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || line.starts_with("_k_friendly_name")) return;
        // "active,default,description"; the active field lists alternatives separated by tabs.
        std::string_view active = line.substr(equals + 1);
        // For "Alt+F4,Alt+F4,Close Window" this keeps the first "Alt+F4"; the default after it
        // must not count, as the user may have changed it. Without a comma the value is taken
        // whole.
        active = active.substr(0, active.find(','));
        while (!active.empty()) {
            const auto tab = active.find('\t');
            const auto one = trimmedView(active.substr(0, tab));
            if (!one.empty() && !equalsIgnoringCase(one, "none"))
                if (const auto shortcut = qtKeySequence(one, keymap)) shortcuts.insert(*shortcut);
            if (tab == std::string_view::npos) break;
            active.remove_prefix(tab + 1);
        }
    });
    return shortcuts;
}

std::unordered_set<Shortcut> enabled() {
    // The variable may list several names: "ubuntu:GNOME" becomes UBUNTU and GNOME and is handled
    // as GNOME. Whole names are compared, not parts of them.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    const auto desktops = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const bool gnome =
        desktops.contains(QStringLiteral("GNOME")) || desktops.contains(QStringLiteral("UNITY"));
    const bool kde = desktops.contains(QStringLiteral("KDE"));
    if (!gnome && !kde) return {};
    const auto keymap = currentKeymap();
    if (!keymap) return {};

    // GNOME is taken first if both desktops are named. The three listings run one after another,
    // so unresponsive calls can hold the caller for about fifteen seconds; a schema that fails
    // adds nothing and the others still count.
    if (gnome) {
        std::unordered_set<Shortcut> shortcuts;
        for (const char* schema : {"org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings",
                                   "org.gnome.settings-daemon.plugins.media-keys"})
            shortcuts.merge(ofGsettings(gsettingsListing(QString::fromLatin1(schema)), *keymap));
        return shortcuts;
    }
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kglobalshortcutsrc"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return ofKdeGlobalShortcuts(file.readAll().toStdString(), *keymap);
}

}  // namespace kestrin::ui::SystemShortcuts
