#include "Platform/Files/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/Rename.h"
#include "Platform/Files/Volume.h"
#include "Platform/Files/XdgFolders.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Enough for any real clash; a trash that holds this many items of one name is not worth filling.
constexpr int maxNameAttempts = 10000;

[[noreturn]] void fail(int code, const std::string& what) {
    throw std::system_error(code, std::generic_category(), what);
}

std::optional<struct stat> statusOf(const fs::path& path, bool followLinks) {
    struct stat status {};
    const int result = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (result != 0) return std::nullopt;
    return status;
}

bool makeFolder(const fs::path& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// A trash folder must be a real folder of this user's: in a shared top folder such as /tmp another
// user could have put a symbolic link or a folder of their own under our name.
bool isOwnFolder(const fs::path& path) {
    const auto status = statusOf(path, false);
    return status && S_ISDIR(status->st_mode) && status->st_uid == ::getuid();
}

bool prepare(const fs::path& trash) {
    if (!makeFolder(trash) || !isOwnFolder(trash)) return false;
    return makeFolder(trash / "files") && isOwnFolder(trash / "files") && makeFolder(trash / "info") &&
           isOwnFolder(trash / "info");
}

fs::path absoluteItem(const fs::path& item) {
    return (item.is_absolute() ? item : fs::current_path() / item).lexically_normal();
}

// The Path key is percent-encoded like a URL path: only unreserved characters and "/" stay.
std::string encodePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '/';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string localDeletionDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    ::localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

std::string candidateName(const fs::path& name, int number) {
    if (number == 1) return name.string();
    std::string candidate = name.stem().string() + " " + std::to_string(number);
    return candidate + name.extension().string();
}

// Creates info/<name>.trashinfo only when no such file exists; false when the name is claimed.
bool claim(const fs::path& info, const std::string& content) {
    FileDescriptor fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600), info);
    if (!fd.valid()) {
        if (errno == EEXIST) return false;
        fail(errno, "create " + info.string());
    }
    try {
        fd.writeAll(content);
        if (::fsync(fd.get()) != 0) fail(errno, "write " + info.string());
        fd.close();
    } catch (const std::system_error&) {
        ::unlink(info.c_str());
        throw;
    }
    return true;
}

}  // namespace

std::optional<fs::path> trashFolder(const fs::path& item) {
    const auto path = absoluteItem(item);
    const auto status = statusOf(path, false);
    if (!status) return std::nullopt;

    const auto home = xdgDataHome() / "Trash";
    if (Volume::ofNearestFolder(home) == status->st_dev) {
        std::error_code error;
        fs::create_directories(home.parent_path(), error);
        if (error || !prepare(home)) return std::nullopt;
        return home;
    }

    // An item at the top of its volume has no folder there for a trash.
    const auto top = Volume::top(path);
    if (!top || *top == path) return std::nullopt;
    const auto trash = *top / (".Trash-" + std::to_string(::getuid()));
    if (!prepare(trash)) return std::nullopt;
    return trash;
}

fs::path moveToTrash(const fs::path& item) {
    const auto path = absoluteItem(item);
    if (!statusOf(path, false)) fail(errno, "trash " + path.string());
    const auto trash = trashFolder(path);
    if (!trash) fail(ENOTSUP, "no Trash for " + path.string());

    // The home trash records absolute paths; a volume's trash records them from the volume's top, so
    // the entry stays right wherever the volume is mounted next.
    const bool inHome = *trash == xdgDataHome() / "Trash";
    const auto recorded = inHome ? path : path.lexically_relative(trash->parent_path());
    const std::string content = "[Trash Info]\nPath=" + encodePath(recorded.string()) +
                                "\nDeletionDate=" + localDeletionDate() + "\n";

    for (int number = 1; number <= maxNameAttempts; ++number) {
        const auto name = candidateName(path.filename(), number);
        const auto info = *trash / "info" / (name + ".trashinfo");
        if (!claim(info, content)) continue;
        const auto destination = *trash / "files" / name;
        const auto result = renameExclusively(path, destination);
        if (result.isMoved()) return destination;
        ::unlink(info.c_str());
        // A file left in files/ without its .trashinfo still holds the name; try the next one.
        if (result == RenameResult::taken()) continue;
        if (result == RenameResult::otherVolume()) fail(EXDEV, "trash " + path.string());
        fail(std::get<RenameResult::Failed>(result.value).error, "trash " + path.string());
    }
    fail(EEXIST, "no free name in the Trash for " + path.string());
}

}  // namespace platform
