#include "Platform/Desktop/Autostart.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/XdgFolders.h"

namespace platform::Autostart {
namespace {

void checkId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.find('/') != std::string_view::npos ||
        id.find('\0') != std::string_view::npos) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not an autostart entry name: " + std::string(id));
    }
}

// A desktop-entry string value: backslash, line breaks and tabs escaped, so the value stays on
// its line and reads back as written.
std::string stringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The keys of the [Desktop Entry] group with their values.
std::map<std::string, std::string> entryValues(std::istream& in) {
    std::map<std::string, std::string> values;
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        const auto text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            inEntry = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (inEntry && equals != std::string::npos) {
            values.emplace(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
        }
    }
    return values;
}

}  // namespace

std::filesystem::path folder() {
    return xdgConfigHome() / "autostart";
}

std::filesystem::path entryFile(std::string_view id) {
    checkId(id);
    return folder() / (std::string(id) + ".desktop");
}

bool isOn(std::string_view id) {
    const auto file = entryFile(id);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file);
    if (!in) return false;
    const auto values = entryValues(in);
    const auto valueOf = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    return valueOf("Hidden") != "true" && valueOf("X-GNOME-Autostart-enabled") != "false";
}

void enable(std::string_view id, std::string_view name, const std::filesystem::path& executable) {
    const auto file = entryFile(id);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw std::system_error(error, "cannot make " + file.parent_path().string());
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << stringValue(name) << "\n"
          << "Exec=" << execValue(executable) << " " << launchedAtLogin << "\n"
          << "X-GNOME-Autostart-enabled=true\n";
    writeAtomically(file, entry.str());
}

void disable(std::string_view id) {
    const auto file = entryFile(id);
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw std::system_error(error, "cannot remove " + file.string());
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
    // Desktops (GLib, systemd's autostart generator) look the program up under its name as written,
    // before "%%" becomes "%", and drop the entry when nothing is there. Such a path is handed to sh
    // as an argument instead, where "%%" has become "%" by the time sh runs it.
    if (path.find('%') != std::string::npos) quoted = R"(/bin/sh -c "exec \"\$0\" \"\$@\"" )" + quoted;
    return stringValue(quoted);
}

}  // namespace platform::Autostart
