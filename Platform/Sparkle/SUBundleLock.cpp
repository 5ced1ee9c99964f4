#include "Platform/Sparkle/SUBundleLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

std::optional<SUBundleLock> SUBundleLock::tryAcquire(const std::filesystem::path& bundle) {
    const auto file = bundle.parent_path() / ("." + bundle.filename().string() + ".sparkle-lock");
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.string());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return std::nullopt;
        throw std::system_error(error, std::generic_category(), file.string());
    }
    return SUBundleLock(fd);
}

SUBundleLock::SUBundleLock(SUBundleLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SUBundleLock& SUBundleLock::operator=(SUBundleLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SUBundleLock::~SUBundleLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
