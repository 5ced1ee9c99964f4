#pragma once
#include <filesystem>
#include <optional>

namespace platform {

// One update of a bundle at a time, across updaters and processes: an exclusive flock on a lock
// file beside the bundle (".<Name>.app.sparkle-lock"). The lock file stays; removing it could let
// two updaters lock two different files.
class SUBundleLock {
public:
    // None when another updater holds the lock. Throws std::system_error when the lock file
    // cannot be opened.
    static std::optional<SUBundleLock> tryAcquire(const std::filesystem::path& bundle);

    SUBundleLock(SUBundleLock&& other) noexcept;
    SUBundleLock& operator=(SUBundleLock&& other) noexcept;
    ~SUBundleLock();

private:
    explicit SUBundleLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
