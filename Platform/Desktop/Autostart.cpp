#include "Platform/Desktop/Autostart.h"

#include <unicode/utf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/OthersCanChange.h"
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

// Characters that GLib and systemd's autostart generator both take literally inside a quoted Exec
// word: ASCII letters, digits, space and "/._-+,@", and UTF-8 from U+00A0 on (no C1 controls, and
// no noncharacters, for which the generator drops the whole entry).
bool isPlain(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // Negative for a malformed or overlong sequence, a surrogate, or a value past U+10FFFF.
        if (c < 0) return false;
        if (c >= 0x80) {
            if (c < 0xA0 || U_IS_UNICODE_NONCHAR(c)) return false;
            continue;
        }
        const char ascii = static_cast<char>(c);
        const bool alphanumeric = (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z') ||
                                  (ascii >= '0' && ascii <= '9');
        if (!alphanumeric && std::string_view(" /._-+,@").find(ascii) == std::string_view::npos) return false;
    }
    return true;
}

// `program` with its links resolved when it is an executable file: an absolute path, or a bare
// name looked up on PATH as GLib looks it up.
std::optional<std::filesystem::path> runnable(const std::string& program) {
    const auto check = [](const std::filesystem::path& path) -> std::optional<std::filesystem::path> {
        std::error_code error;
        auto resolved = std::filesystem::canonical(path, error);
        if (error || !std::filesystem::is_regular_file(resolved, error) ||
            ::access(resolved.c_str(), X_OK) != 0)
            return std::nullopt;
        return resolved;
    };
    if (program.starts_with('/')) return check(program);
    if (program.empty() || program.find('/') != std::string::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        if (!folder.empty()) {
            if (auto found = check(std::filesystem::path(folder) / program)) return found;
        }
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return std::nullopt;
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

std::optional<std::filesystem::path> startedProgram(std::string_view id) {
    const auto values = onEntry(id);
    if (!values) return std::nullopt;
    const auto exec = values->find("Exec");
    if (exec == values->end()) return std::nullopt;
    auto command = DesktopEntry::execWords(exec->second);
    // Earlier versions set a variable through env, which takes each leading word holding "=" as one.
    if (!command.empty() && command.front() == "env") {
        command.erase(command.begin(), std::find_if(command.begin() + 1, command.end(), [](const auto& word) {
                          return word.find('=') == std::string::npos;
                      }));
    }
    // `execValue`'s form for a path holding '%': sh starts the word after its script.
    if (command.size() > 3 && command[0] == "/bin/sh" && command[1] == "-c" &&
        command[2] == R"(exec "$0" "$@")")
        command.erase(command.begin(), command.begin() + 3);
    if (command.empty()) return std::nullopt;
    return runnable(command.front());
}

bool linkReadsAlike(std::string_view id, const std::filesystem::path& executable) {
    return isPlain(link(id, executable).string());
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
    if (!linkReadsAlike(id, executable)) {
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

std::optional<std::filesystem::path> othersCanChangeCopy(const std::filesystem::path& executable) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(executable, error);
    if (error) return executable;
    if (const auto app = enclosingAppBundle(resolved)) return othersCanChangeBundle(*app);
    return othersCanChange(resolved);
}

std::optional<std::filesystem::path> refresh(std::string_view id, std::string_view name,
                                             const std::filesystem::path& executable) {
    if (!isOn(id) || starts(id, executable)) return std::nullopt;
    if (auto changeable = othersCanChangeCopy(executable)) return changeable;
    enable(id, name, executable);
    return std::nullopt;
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

std::string execValue(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    const auto word = [](std::string_view text) {
        std::string quoted = "\"";
        for (const char c : text) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            if (c == '%') quoted += '%';
            quoted += c;
        }
        return quoted + '"';
    };
    const auto path = executable.string();
    auto command = word(path);
    // GLib looks the program up under its name as written, before "%%" becomes "%", and drops the
    // entry when nothing is there. Such a path is handed to sh
    // as an argument instead, where "%%" has become "%" by the time sh runs it.
    if (path.find('%') != std::string::npos) command = R"(/bin/sh -c "exec \"\$0\" \"\$@\"" )" + command;
    for (const auto& argument : arguments) command += " " + word(argument);
    return DesktopEntry::stringValue(command);
}

}  // namespace platform::Autostart
