#include "Platform/Sparkle/SUBundleLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Platform/Sparkle/SUError.h"

namespace platform {
namespace {

// Whether `path` names the very file open as `fd`; a symbolic link put in its place does not.
bool names(const std::filesystem::path& path, int fd) {
    struct stat named {};
    struct stat open {};
    if (::lstat(path.c_str(), &named) != 0 || ::fstat(fd, &open) != 0) return false;
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

std::optional<SUBundleLock> SUBundleLock::tryAcquire(const std::filesystem::path& bundle,
                                                     const std::function<void()>& opened) {
    const auto file = bundle.parent_path() / ("." + bundle.filename().string() + ".sparkle-lock");
    for (int pass = 0; pass < maxPasses; ++pass) {
        auto fd = FileDescriptor::open(file, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
        if (opened) opened();
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return std::nullopt;
            throw std::system_error(errno, std::generic_category(), file.string());
        }
        // A pass that goes on found a holder that has come and gone, or a file someone replaced.
        if (names(file, fd.get())) return SUBundleLock(std::move(fd));
    }
    throw SUError::sparkle(SUError::installation, "The update of " + bundle.stem().string() +
                                                      " did not start: its lock file " + file.string() +
                                                      " kept being replaced. Try again later.");
}

SUBundleLock::~SUBundleLock() {
    if (fd_.valid() && names(fd_.path(), fd_.get())) ::unlink(fd_.path().c_str());
}

}  // namespace platform
