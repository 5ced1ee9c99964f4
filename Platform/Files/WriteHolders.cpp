#include "Platform/Files/WriteHolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

WriteHolders WriteHolders::with(const WriteHolders& other) const {
    if (isHeld() || other.isHeld()) return held();
    return isNone() ? other : *this;
}

WriteHolders WriteHolders::of(int folder, const char* name, dev_t device, ino_t inode) {
    // O_NONBLOCK: an open that meets another process's lease fails with EWOULDBLOCK rather than
    // waiting up to the lease-break time, and a pipe put in the file's place does not hold the open.
    const FileDescriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return untold(errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return untold(errno);
    if (!S_ISREG(opened.st_mode) || opened.st_dev != device || opened.st_ino != inode) return untold(ESTALE);
    // A writer that opens the file while the lease is held makes the kernel signal the lease's holder,
    // with SIGIO unless told otherwise, whose default ends the process: SIGURG, whose default is to
    // ignore it, is asked for instead. The writer's open waits only until the lease is given back.
    if (::fcntl(file.get(), F_SETSIG, SIGURG) != 0) return untold(errno);
    if (::fcntl(file.get(), F_SETLEASE, F_RDLCK) != 0) {
        const int error = errno;
        return error == EAGAIN ? held() : untold(error);
    }
    // Given back as the descriptor closes, before close returns: a call fewer for each file of a copy.
    return none();
}

WriteHolders WriteHolders::of(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return untold(errno);
    return of(AT_FDCWD, file.c_str(), status.st_dev, status.st_ino);
}

}  // namespace platform
