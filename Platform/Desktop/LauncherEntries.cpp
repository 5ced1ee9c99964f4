#include "Platform/Desktop/LauncherEntries.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/XdgFolders.h"

namespace platform::LauncherEntries {
namespace {

namespace fs = std::filesystem;

constexpr const char* bundleKey = "X-Porvalis-Bundle";
// Far above any entry written here; a bigger file is not ours.
constexpr std::size_t maxEntryBytes = 1 << 16;

// What stands at `file`: nothing, an entry written here (its text and its app), or anything else.
struct Found {
    bool exists = false;
    std::string text;
    std::optional<fs::path> app;
};

Found look(const fs::path& file) {
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (error || status.type() == fs::file_type::not_found) return {};
    if (status.type() != fs::file_type::regular) return {true, {}, std::nullopt};
    Found found{true, {}, std::nullopt};
    try {
        found.text = readFile(file, maxEntryBytes);
    } catch (const std::system_error&) {
        return found;
    }
    std::istringstream in(found.text);
    const auto values = DesktopEntry::values(in);
    if (const auto it = values.find(bundleKey); it != values.end() && !it->second.empty())
        found.app = fs::path(it->second);
    return found;
}

// A launcher shows a name on one line: control characters become spaces.
std::string oneLine(std::string name) {
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return name;
}

void removeFile(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    if (error) throw std::system_error(error, "cannot remove " + file.string());
}

}  // namespace

fs::path folder() {
    return xdgDataHome() / "applications";
}

fs::path entryFile(std::string_view id, const fs::path& in) {
    DesktopEntry::checkId(id, "a launcher entry");
    return in / (std::string(id) + ".desktop");
}

bool keep(const fs::path& app, const fs::path& in) {
    const auto bundle = Bundle::open(app);
    if (!bundle) return false;
    const auto id = bundle->identifier();
    const auto executable = AppBundle::executable(*bundle);
    if (!id || !executable) return false;
    const auto file = entryFile(*id, in);
    const auto found = look(file);
    if (found.exists && !found.app) return false;

    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << DesktopEntry::stringValue(oneLine(AppBundle::displayName(*bundle))) << "\n"
          << "Exec=" << Autostart::execValue(*executable) << "\n";
    if (const auto icon = AppBundle::iconFile(*bundle))
        entry << "Icon=" << DesktopEntry::stringValue(icon->string()) << "\n";
    entry << bundleKey << "=" << DesktopEntry::stringValue(app.string()) << "\n";
    if (found.text == entry.str()) return true;

    std::error_code error;
    fs::create_directories(in, error);
    if (error) throw std::system_error(error, "cannot make " + in.string());
    writeAtomically(file, entry.str());
    return true;
}

void remove(std::string_view id, const fs::path& in) {
    const auto file = entryFile(id, in);
    if (look(file).app) removeFile(file);
}

void sweep(const fs::path& in) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(in, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".desktop") files.push_back(it->path());
    }
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::system_error(error, "cannot list " + in.string());
    for (const auto& file : files) {
        const auto found = look(file);
        if (!found.app) continue;
        const auto bundle = Bundle::open(*found.app);
        const auto id = bundle ? bundle->identifier() : std::nullopt;
        if (!id || *id + ".desktop" != file.filename().string()) removeFile(file);
    }
}

}  // namespace platform::LauncherEntries
