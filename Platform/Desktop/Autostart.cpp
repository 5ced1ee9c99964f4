#include "Platform/Desktop/Autostart.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/XdgFolders.h"

namespace platform::Autostart {
namespace {

using Values = std::map<std::string, std::string>;

// The entry's values when it is on; none when it is absent, unreadable, hidden or switched off.
std::optional<Values> onEntry(std::string_view id) {
    const auto file = entryFile(id);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    auto values = DesktopEntry::values(in);
    const auto valueOf = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    if (valueOf("Hidden") == "true" || valueOf("X-GNOME-Autostart-enabled") == "false") return std::nullopt;
    return values;
}

// The code point of the UTF-8 sequence at `at`, and its length; none for a malformed or overlong
// sequence, a surrogate, or a value past U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> codePoint(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8 || at + length > text.size()) return std::nullopt;
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        point = (point << 6) | (next & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < shortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    return std::pair{point, length};
}

// Characters that GLib and systemd's autostart generator both take literally inside a quoted Exec
// word: ASCII letters, digits, space and "/._-+,@", and UTF-8 from U+00A0 on (no C1 controls).
bool isPlain(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            const bool alphanumeric =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!alphanumeric && std::string_view(" /._-+,@").find(c) == std::string_view::npos) return false;
            ++at;
            continue;
        }
        const auto point = codePoint(text, at);
        if (!point || point->first < 0xA0) return false;
        at += point->second;
    }
    return true;
}

std::filesystem::path linkFolder(std::string_view id) {
    DesktopEntry::checkId(id, "an autostart entry");
    return xdgDataHome() / std::string(id) / "login";
}

// The Exec value of the entry for `link`.
std::string command(const std::filesystem::path& link) {
    return execValue(link) + " " + launchedAtLogin;
}

void makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error, "cannot make " + folder.string());
}

// Points `link` at `target` in one step: a link made under a temporary name replaces it.
void pointLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    const auto made = link.parent_path() / ("." + link.filename().string() + ".new");
    std::error_code error;
    std::filesystem::remove(made, error);
    std::filesystem::create_symlink(target, made);
    std::filesystem::rename(made, link);
}

}  // namespace

std::filesystem::path folder() {
    return xdgConfigHome() / "autostart";
}

std::filesystem::path entryFile(std::string_view id) {
    DesktopEntry::checkId(id, "an autostart entry");
    return folder() / (std::string(id) + ".desktop");
}

std::filesystem::path link(std::string_view id, const std::filesystem::path& executable) {
    return linkFolder(id) / executable.filename();
}

bool isOn(std::string_view id) {
    return onEntry(id).has_value();
}

bool starts(std::string_view id, const std::filesystem::path& executable) {
    const auto values = onEntry(id);
    if (!values) return false;
    const auto exec = values->find("Exec");
    const auto target = link(id, executable);
    if (exec == values->end() || exec->second != command(target)) return false;
    std::error_code error;
    return std::filesystem::is_symlink(target, error) &&
           std::filesystem::equivalent(target, executable, error);
}

void enable(std::string_view id, std::string_view name, const std::filesystem::path& executable) {
    const auto file = entryFile(id);
    const auto target = link(id, executable);
    if (!isPlain(target.string())) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot start at login through " + target.string() +
                                    ": desktops read characters of that path differently");
    }
    makeFolder(target.parent_path());
    makeFolder(file.parent_path());
    pointLink(target, std::filesystem::absolute(executable));
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << DesktopEntry::stringValue(name) << "\n"
          << "Exec=" << command(target) << "\n"
          << "X-GNOME-Autostart-enabled=true\n";
    writeAtomically(file, entry.str());
}

void refresh(std::string_view id, std::string_view name, const std::filesystem::path& executable) {
    if (isOn(id) && !starts(id, executable)) enable(id, name, executable);
}

void disable(std::string_view id) {
    const auto file = entryFile(id);
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw std::system_error(error, "cannot remove " + file.string());
    const auto links = linkFolder(id);
    std::filesystem::remove_all(links, error);
    if (error) throw std::system_error(error, "cannot remove " + links.string());
}

std::string execValue(const std::filesystem::path& executable) {
    const auto path = executable.string();
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // GLib looks the program up under its name as written, before "%%" becomes "%", and drops the
    // entry when nothing is there. Such a path is handed to sh
    // as an argument instead, where "%%" has become "%" by the time sh runs it.
    if (path.find('%') != std::string::npos) quoted = R"(/bin/sh -c "exec \"\$0\" \"\$@\"" )" + quoted;
    return DesktopEntry::stringValue(quoted);
}

}  // namespace platform::Autostart
