/*
 * Works out an app's display name, executable and icon from its bundle's info strings. A file name
 * from there is joined to a path only if it is a single path component. The executable's path is
 * returned without looking at the disk, while an icon must exist.
 */
#include "Platform/Bundle/AppBundle.h"

#include <system_error>

namespace platform::AppBundle {
namespace {

// A slash or ".." could lead out of the folder, and a NUL would cut the path short in system
// calls.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isPicture(const std::filesystem::path& file) {
    // With an error code, a failed lookup counts as no picture instead of throwing.
    std::error_code error;
    return (file.extension() == ".png" || file.extension() == ".svg") &&
           std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::string displayName(const Bundle& app) {
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (auto name = app.infoString(key); name && !name->empty()) return *name;
    }
    // The folder name without its last extension: "Notes.app" gives "Notes".
    return app.path().stem().string();
}

std::optional<std::filesystem::path> executable(const Bundle& app) {
    const auto name = app.infoString("CFBundleExecutable");
    if (!name || !isPlainFileName(*name)) return std::nullopt;
    return app.path() / "Contents" / "MacOS" / *name;
}

std::optional<std::filesystem::path> iconFile(const Bundle& app) {
    const auto name = app.infoString("CFBundleIconFile");
    if (!name || !isPlainFileName(*name)) return std::nullopt;
    const std::filesystem::path file = app.path() / "Contents" / "Resources" / *name;
    if (file.has_extension()) {
        if (isPicture(file)) return file;
        return std::nullopt;
    }
    // "AppIcon" is tried as "AppIcon.png", then as "AppIcon.svg".
    for (const char* extension : {".png", ".svg"}) {
        auto candidate = file;
        candidate += extension;
        if (isPicture(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace platform::AppBundle
