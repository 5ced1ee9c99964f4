#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::Volume {

// The facts the engine asks about the volume (file system) that holds a path. None of them
// throws; a fact that cannot be read has the answer named in each comment.

// The volume of `path` (links followed, or not for the last part); none when it cannot be read.
std::optional<dev_t> of(const std::filesystem::path& path, bool followLinks = true);

// The volume of the deepest existing folder of `path`: where a folder made there would be.
std::optional<dev_t> ofNearestFolder(std::filesystem::path path);

// Whether `path` (links followed) lies on `device`; false when it cannot be read.
bool isOn(const std::filesystem::path& path, dev_t device);

// Whether two paths lie on one volume, so a rename between them cannot fail with EXDEV. The
// item's own last part is not followed (a link is moved, not its target); false when either
// cannot be read.
bool same(const std::filesystem::path& item, const std::filesystem::path& folder);

// The top folder of the volume that holds `path` (its last part not followed): its last ancestor,
// or `path` itself, on the same volume. None when `path` or an ancestor cannot be read.
std::optional<std::filesystem::path> top(const std::filesystem::path& path);

// Whether the volume is mounted read-only; none when its state cannot be read.
std::optional<bool> isReadOnly(const std::filesystem::path& path);

// The step of the change times the volume of `path` (links followed) stamps, as its
// type tells: two seconds on FAT and exFAT; one nanosecond, the finest a stamp holds, on any other
// local file system (whose stamps may still be whole seconds, as ext3's or an ext4 made with small
// inodes: only the stamps themselves tell). None where no step can be known: the server or a program
// of the user stamps them (NFS, SMB, FUSE with sshfs, and the other network file systems), or the
// type cannot be read.
std::optional<std::chrono::nanoseconds> changeTimeStep(const std::filesystem::path& path);

// Bytes an unprivileged user may still write; none when it cannot be told.
std::optional<std::int64_t> freeBytes(const std::filesystem::path& path);

// Whether a write failed for want of room: the volume is full (ENOSPC) or the user's quota on it
// is reached (EDQUOT). Freeing space mends both, so both are reported as too little space.
bool isOutOfSpace(const std::error_code& error);

// Whether a resolved path lies where other volumes (external disks, mounted disk images) appear,
// on macOS and on Linux desktops: /Volumes, /media, /run/media, /mnt.
bool isRemovableMount(const std::filesystem::path& resolved);

}  // namespace platform::Volume
