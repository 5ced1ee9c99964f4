/*
 * Answers questions about the file system holding a path from stat, statfs and statvfs. Device
 * numbers read by `of` are the base: some functions compare them, others climb the path until one
 * can be read or changes. A failed system call becomes an empty optional or false. Nothing is
 * cached, so an answer describes only the moment of the call.
 */
#include "Platform/Files/Volume.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace platform::Volume {

std::optional<dev_t> of(const std::filesystem::path& path, bool followLinks) {
    struct stat status {};
    const int result = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (result != 0) return std::nullopt;
    return status.st_dev;
}

std::optional<dev_t> ofNearestFolder(std::filesystem::path path) {
    for (;;) {
        if (auto device = of(path)) return device;
        // Stops at "/" or at the empty path, so a relative path of which no part exists gives
        // none, not the current folder's volume.
        if (!path.has_relative_path()) return std::nullopt;
        path = path.parent_path();
    }
}

bool isOn(const std::filesystem::path& path, dev_t device) {
    // An empty optional equals no device, so an unreadable path gives false.
    return of(path) == device;
}

bool same(const std::filesystem::path& item, const std::filesystem::path& folder) {
    const auto first = of(item, false);
    return first && isOn(folder, *first);
}

std::optional<std::filesystem::path> top(const std::filesystem::path& path) {
    const auto device = of(path, false);
    if (!device) return std::nullopt;
    auto top = path;
    while (top.has_relative_path()) {
        // Parents are read with links followed, unlike the item itself. The parent of a bare
        // relative name is empty and cannot be read, so callers need an absolute path.
        const auto parent = of(top.parent_path());
        if (!parent) return std::nullopt;
        if (*parent != *device) break;
        top = top.parent_path();
    }
    return top;
}

std::optional<bool> isReadOnly(const std::filesystem::path& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
    return (volume.f_flag & ST_RDONLY) != 0;
}

std::optional<std::chrono::nanoseconds> changeTimeStep(const std::filesystem::path& path) {
    using namespace std::chrono_literals;
    struct statfs volume {};
    if (::statfs(path.c_str(), &volume) != 0) return std::nullopt;
    switch (static_cast<unsigned long>(volume.f_type)) {
        case MSDOS_SUPER_MAGIC:
        case EXFAT_SUPER_MAGIC:
            return 2s;
        case NFS_SUPER_MAGIC:
        case SMB_SUPER_MAGIC:
        case CIFS_SUPER_MAGIC:
        case SMB2_SUPER_MAGIC:
        case FUSE_SUPER_MAGIC:
        case V9FS_MAGIC:
        case CEPH_SUPER_MAGIC:
        case CODA_SUPER_MAGIC:
        case AFS_SUPER_MAGIC:
        case AFS_FS_MAGIC:
        case NCP_SUPER_MAGIC:
            return std::nullopt;
        default:
            return 1ns;
    }
}

std::optional<std::int64_t> freeBytes(const std::filesystem::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    const auto blocks = static_cast<unsigned long long>(info.f_bavail);
    const auto size = static_cast<unsigned long long>(info.f_frsize);
    const auto most = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    // Dividing first detects a product beyond int64 before it is computed, and the answer is
    // capped there; a zero block size skips the division and yields 0.
    if (size != 0 && blocks > most / size) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * size);
}

bool isOutOfSpace(const std::error_code& error) {
    return error == std::errc::no_space_on_device ||
           error == std::error_condition(EDQUOT, std::generic_category());
}

bool isRemovableMount(const std::filesystem::path& resolved) {
    // The closing slash keeps "/mntdata/x" from matching; "/mnt" itself does not match either.
    constexpr std::array<std::string_view, 4> mountPlaces{"/Volumes/", "/media/", "/run/media/", "/mnt/"};
    const auto text = resolved.string();
    return std::any_of(mountPlaces.begin(), mountPlaces.end(),
                       [&](std::string_view place) { return text.starts_with(place); });
}

}  // namespace platform::Volume
