#pragma once
#include <filesystem>
#include <optional>
#include <utility>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

// One update of a bundle at a time, across updaters and processes: an exclusive flock on a lock
// file beside the bundle (".<Name>.app.sparkle-lock"). The lock file stays; removing it could let
// two updaters lock two different files.
class SUBundleLock {
public:
    // None when another updater holds the lock. Throws std::system_error when the lock file
    // cannot be opened.
    static std::optional<SUBundleLock> tryAcquire(const std::filesystem::path& bundle);

private:
    explicit SUBundleLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

}  // namespace platform
