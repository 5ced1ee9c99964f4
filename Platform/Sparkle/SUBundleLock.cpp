#include "Platform/Sparkle/SUBundleLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace platform {

std::optional<SUBundleLock> SUBundleLock::tryAcquire(const std::filesystem::path& bundle) {
    const auto file = bundle.parent_path() / ("." + bundle.filename().string() + ".sparkle-lock");
    auto fd = FileDescriptor::open(file, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return std::nullopt;
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    return SUBundleLock(std::move(fd));
}

}  // namespace platform
