#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

// One update of a bundle at a time, across updaters and processes: an exclusive flock on a lock
// file beside the bundle (".<Name>.app.sparkle-lock"), removed again as the lock ends.
//
// The race that removal opens, and how it is closed: an updater may open the file just before its
// holder removes it, and then lock a file that no longer has a name while a third updater locks a
// new one. So a lock counts only once the name still leads to the locked file; otherwise the
// acquirer tries again with the file now there. The holder removes the name before it unlocks, and
// only when the name still leads to its own file. Each such pass means a holder came and went, or
// someone replaced the file; passes are bounded, so an acquirer never tries for ever.
class SUBundleLock {
public:
    // How many times an acquirer tries with a file that was replaced before it gives up.
    static constexpr int maxPasses = 64;

    // None when another updater holds the lock. Throws std::system_error when the lock file
    // cannot be opened, and SUError (installation) when the file was replaced on each of
    // maxPasses passes. `opened`, when set, is called each time the file is open but not yet
    // locked: where tests let another updater come and go.
    static std::optional<SUBundleLock> tryAcquire(const std::filesystem::path& bundle,
                                                  const std::function<void()>& opened = {});

    ~SUBundleLock();
    SUBundleLock(SUBundleLock&&) noexcept = default;
    SUBundleLock& operator=(SUBundleLock&&) = delete;

private:
    explicit SUBundleLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

}  // namespace platform
