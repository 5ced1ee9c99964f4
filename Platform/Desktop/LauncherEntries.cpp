#include "Platform/Desktop/LauncherEntries.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Text/Characters.h"

namespace platform::LauncherEntries {
namespace {

namespace fs = std::filesystem;

constexpr const char* bundleKey = "X-Porvalis-Bundle";
constexpr std::string_view digestKey = "X-Porvalis-Digest=";
// Far above any entry written here: what is larger is not written, and a larger file is not ours.
constexpr std::size_t maxEntryBytes = 1 << 16;
// As the catalog caps app names.
constexpr std::int64_t maxNameLength = 100;

// The line that closes the entry `body` written as `file`.
std::string digestLine(const fs::path& file, std::string_view body) {
    Sha256 sha;
    sha.update(file.filename().string());
    sha.update("\n");
    sha.update(body);
    return std::string(digestKey) + sha.finish().hex() + "\n";
}

// A launcher shows a name on one line: control characters become spaces.
std::string oneLine(std::string name) {
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return name;
}

// What stands at an entry's place.
struct Existing {
    // `earlier`: exactly as an earlier version wrote it, without the digest line.
    enum class Kind { none, written, earlier, other };
    Kind kind = Kind::none;
    // The file's text, when it could be read.
    std::string text;
    fs::path app;

    bool ours() const { return kind == Kind::written || kind == Kind::earlier; }
};

// An entry's lines before its digest line: its name, what it runs (`exec`, an Exec value), the
// program the desktop looks for before it lists the entry, its icon and its app.
std::string entryBody(std::string_view name, const std::string& exec, const std::optional<fs::path>& tryExec,
                      const std::optional<fs::path>& icon, const fs::path& app) {
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + DesktopEntry::stringValue(name) +
                        "\nExec=" + exec + "\n";
    if (tryExec) entry += "TryExec=" + DesktopEntry::stringValue(tryExec->string()) + "\n";
    if (icon) entry += "Icon=" + DesktopEntry::stringValue(icon->string()) + "\n";
    return entry + std::string(bundleKey) + "=" + DesktopEntry::stringValue(app.string()) + "\n";
}

// The whole entry as earlier versions wrote it, with no digest line: it ran the app's executable
// itself, which the desktop's menu then started unchecked.
std::string earlierBody(std::string_view name, const fs::path& executable,
                        const std::optional<fs::path>& icon, const fs::path& app) {
    return entryBody(name, Autostart::execValue(executable), std::nullopt, icon, app);
}

// The app of `text` when it is exactly an entry as earlier versions wrote it, which had no digest
// line: the form is rendered again from the entry's own values, so any line the user added,
// dropped or changed (but for the app's name, which only the gone app knew) shows. Its executable
// and icon lie in the bundle it names, as that version wrote them.
std::optional<fs::path> earlierEntryApp(const std::string& text) {
    std::istringstream in(text);
    const auto values = DesktopEntry::values(in);
    const auto value = [&](const std::string& key) -> std::optional<std::string> {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
    const auto app = value(bundleKey);
    const auto name = value("Name");
    const auto exec = value("Exec");
    if (!app || !name || !exec || oneLine(*name) != *name) return std::nullopt;
    // As AppBundle names them: a file name, no separator, not dots alone.
    const auto plain = [](const std::string& file) { return !file.empty() && file != "." && file != ".."; };
    const fs::path bundle(*app);
    // The program is the last word, also of the form that starts a path holding '%' through sh.
    const auto command = DesktopEntry::execWords(*exec);
    const auto executable = command.empty() ? std::string() : fs::path(command.back()).filename().string();
    if (bundle.empty() || !plain(executable)) return std::nullopt;
    std::optional<fs::path> icon;
    if (const auto given = value("Icon")) {
        icon = fs::path(*given);
        if (icon->parent_path() != bundle / "Contents" / "Resources" || !plain(icon->filename().string()))
            return std::nullopt;
    }
    if (earlierBody(*name, bundle / "Contents" / "MacOS" / executable, icon, bundle) != text)
        return std::nullopt;
    return bundle;
}

// Reads the entry at `file` and tells whether it is still exactly as written here.
Existing readWrittenEntry(const fs::path& file) {
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (status.type() == fs::file_type::not_found) return {};
    const Existing other{Existing::Kind::other, {}, {}};
    if (error || status.type() != fs::file_type::regular) return other;
    std::string text;
    try {
        text = readFile(file, maxEntryBytes);
    } catch (const std::system_error&) {
        return other;
    }
    if (text.empty() || text.back() != '\n') return {Existing::Kind::other, std::move(text), {}};
    const auto lastBreak = text.rfind('\n', text.size() - 2);
    const auto bodyEnd = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    const std::string_view body = std::string_view(text).substr(0, bodyEnd);
    if (std::string_view(text).substr(bodyEnd) != digestLine(file, body)) {
        auto app = earlierEntryApp(text);
        if (!app) return {Existing::Kind::other, std::move(text), {}};
        return {Existing::Kind::earlier, std::move(text), std::move(*app)};
    }
    std::istringstream in{std::string(body)};
    const auto values = DesktopEntry::values(in);
    const auto it = values.find(bundleKey);
    return {Existing::Kind::written, std::move(text), it == values.end() ? fs::path() : fs::path(it->second)};
}

// The bundle's icon when it is a regular file inside the bundle: a link out of it would have the
// desktop read whatever file it points at.
std::optional<fs::path> iconInside(const Bundle& bundle) {
    const auto icon = AppBundle::iconFile(bundle);
    if (!icon) return std::nullopt;
    std::error_code error;
    const auto root = fs::canonical(bundle.path(), error);
    if (error) return std::nullopt;
    const auto target = fs::canonical(*icon, error);
    if (error || !fs::is_regular_file(target, error)) return std::nullopt;
    const auto relative = target.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return icon;
}

// Whether an entry named `name` in the user's folder `in` would hide one of the system's: the
// desktop reads the user's folder first and lists one entry per name.
bool shadowsSystemEntry(const fs::path& name, const fs::path& in) {
    for (const auto& folder : xdgDataDirs()) {
        const auto applications = folder / "applications";
        std::error_code error;
        // $XDG_DATA_DIRS may name the user's own data folder; its entries are not the system's.
        if (fs::equivalent(applications, in, error)) continue;
        if (fs::exists(fs::symlink_status(applications / name, error))) return true;
    }
    return false;
}

// The entry of `app` as `file`, and the same entry as an earlier version wrote it.
struct Entry {
    std::string text;
    std::string earlier;
};

// The entry of the app `id` at `app` as `file`, started by `launcher`; none when the app has no entry.
std::optional<Entry> entryText(const fs::path& app, const std::string& id, const Bundle& bundle,
                               const fs::path& executable, const fs::path& launcher, const fs::path& file) {
    if (!DesktopEntry::isUtf8(app.string()) || !DesktopEntry::isUtf8(launcher.string())) return std::nullopt;
    if (shadowsSystemEntry(file.filename(), file.parent_path())) return std::nullopt;
    const auto shown = oneLine(AppBundle::displayName(bundle));
    const auto name = Characters::prefix(shown, maxNameLength);
    const auto icon = iconInside(bundle);
    auto text = entryBody(name, Autostart::execValue(launcher, {id, app.string()}), launcher, icon, app);
    text += digestLine(file, text);
    if (text.size() > maxEntryBytes) return std::nullopt;
    return Entry{std::move(text), earlierBody(name, executable, icon, app)};
}

// The entry files in `in` but those of the identifiers `spared`; none when there is no folder yet.
std::vector<fs::path> entryFiles(const fs::path& in, const std::set<std::string>& spared) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(in, error), end; !error && it != end; it.increment(error)) {
        const auto& path = it->path();
        if (path.extension() == ".desktop" && !spared.contains(path.stem().string())) files.push_back(path);
    }
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::system_error(error, "cannot list " + in.string());
    return files;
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

bool keep(const fs::path& app, const fs::path& launcher, const fs::path& in) {
    const auto bundle = Bundle::open(app);
    if (!bundle) return false;
    const auto id = bundle->identifier();
    const auto executable = AppBundle::executable(*bundle);
    if (!id || !executable) return false;
    const auto file = entryFile(*id, in);
    const auto existing = readWrittenEntry(file);
    const auto entry = entryText(app, *id, *bundle, *executable, launcher, file);
    // An earlier version's entry that says what that version would write now is written again as
    // this version writes it, so the desktop's menu no longer starts the app unchecked; one that
    // says otherwise (an older name) is left as it is while its app is there.
    const bool adopted = existing.kind == Existing::Kind::earlier && entry && existing.text == entry->earlier;
    if ((existing.kind == Existing::Kind::other || existing.kind == Existing::Kind::earlier) && !adopted)
        return false;
    if (!entry) {
        if (existing.kind == Existing::Kind::written) removeFile(file);
        return false;
    }
    const auto& text = entry->text;
    if (existing.text == text) return true;

    std::error_code error;
    fs::create_directories(in, error);
    if (error) throw std::system_error(error, "cannot make " + in.string());
    writeAtomically(file, text);
    return true;
}

void remove(std::string_view id, const fs::path& in) {
    const auto file = entryFile(id, in);
    if (readWrittenEntry(file).ours()) removeFile(file);
}

std::set<fs::path> namedApps(const fs::path& in, const std::set<std::string>& spared) {
    std::set<fs::path> apps;
    for (const auto& file : entryFiles(in, spared)) {
        auto existing = readWrittenEntry(file);
        if (existing.ours()) apps.insert(std::move(existing.app));
    }
    return apps;
}

void sweep(const Opened& opened, const fs::path& in, const std::set<std::string>& spared) {
    for (const auto& file : entryFiles(in, spared)) {
        const auto existing = readWrittenEntry(file);
        if (!existing.ours()) continue;
        const auto found = opened.find(existing.app);
        if (found == opened.end()) continue;
        const auto& bundle = found->second;
        const auto id = bundle ? bundle->identifier() : std::nullopt;
        if (id && *id + ".desktop" == file.filename().string()) continue;
        // An earlier version's entry has no digest over its file name: the user's copy of it under
        // another name reads the same, so it goes only once no bundle is where it says.
        if (existing.kind == Existing::Kind::earlier && bundle) continue;
        removeFile(file);
    }
}

}  // namespace platform::LauncherEntries
