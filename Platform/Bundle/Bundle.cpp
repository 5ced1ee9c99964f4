#include "Platform/Bundle/Bundle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <system_error>

#include "Platform/Files/ReadFile.h"

namespace platform {
namespace {

// Far above any real Info.plist; a bigger one is not read at all.
constexpr std::size_t maxInfoBytes = 1 << 20;

// An Info.plist that is too big, unreadable, no regular file or no dictionary makes only its own
// bundle's information empty, so one stray bundle in a scanned folder cannot end the scan; nor can
// a FIFO in its place (a tar makes one) hold the scan, as a plain open of it would, for good.
PropertyList readInfo(const std::filesystem::path& bundle) {
    for (const auto& candidate : {bundle / "Contents" / "Info.plist", bundle / "Info.plist"}) {
        std::string bytes;
        try {
            bytes = readRegularFile(candidate, maxInfoBytes);
        } catch (const std::system_error&) {
            continue;
        }
        if (auto list = PropertyList::parse(bytes); list && list->dictionary()) return *list;
    }
    return {PropertyList::Dictionary{}};
}

}  // namespace

std::optional<std::filesystem::path> runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return path;
}

Bundle::Bundle(std::filesystem::path path, PropertyList info)
    : path_(std::move(path)), info_(std::move(info)) {}

std::optional<Bundle> Bundle::open(const std::filesystem::path& path) {
    const FileDescriptor folder(::open(path.c_str(), O_PATH | O_CLOEXEC), path);
    if (!folder.valid()) return std::nullopt;
    return open(path, folder);
}

std::optional<Bundle> Bundle::open(const std::filesystem::path& path, const FileDescriptor& folder) {
    struct stat status {};
    if (::fstat(folder.get(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return Bundle(path, readInfo(std::filesystem::path("/proc/self/fd") / std::to_string(folder.get())));
}

const Bundle& Bundle::main() {
    static const Bundle bundle = [] {
        const auto executable = runningExecutable().value_or(std::filesystem::current_path() / "unknown");
        // A helper program in an app's Contents/Helpers belongs to that app: it reads the app's
        // resources, configuration and trust anchors, as the app itself would.
        const auto helpers = executable.parent_path();
        const auto app = helpers.parent_path().parent_path();
        const auto helperOf = helpers.filename() == "Helpers" &&
                                      helpers.parent_path().filename() == "Contents" &&
                                      app.extension() == ".app"
                                  ? std::optional(app)
                                  : std::nullopt;
        const auto folder =
            enclosingAppBundle(executable).value_or(helperOf.value_or(executable.parent_path()));
        return Bundle(folder, readInfo(folder));
    }();
    return bundle;
}

std::filesystem::path Bundle::resourcePath() const {
    std::error_code error;
    const auto nested = path_ / "Contents" / "Resources";
    return std::filesystem::is_directory(nested, error) ? nested : path_;
}

std::optional<std::filesystem::path> Bundle::resource(std::string_view name) const {
    auto candidate = resourcePath() / name;
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) return std::nullopt;
    return candidate;
}

std::optional<std::string> Bundle::infoString(const std::string& key) const {
    const auto* entry = info_.find(key);
    if (!entry || !entry->string()) return std::nullopt;
    return *entry->string();
}

std::optional<std::filesystem::path> enclosingAppBundle(const std::filesystem::path& executable) {
    const auto macos = executable.parent_path();
    const auto contents = macos.parent_path();
    if (macos.filename() != "MacOS" || contents.filename() != "Contents") return std::nullopt;
    const auto app = contents.parent_path();
    if (app.extension() != ".app") return std::nullopt;
    return app;
}

}  // namespace platform
