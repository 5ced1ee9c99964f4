#include "Platform/Desktop/Autostart.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "Platform/Desktop/DesktopEntry.h"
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
    const auto values = DesktopEntry::values(in);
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
          << "Name=" << DesktopEntry::stringValue(name) << "\n"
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
    return DesktopEntry::stringValue(quoted);
}

}  // namespace platform::Autostart
