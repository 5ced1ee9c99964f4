#include "Platform/Files/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {
namespace {

struct stat statusOf(const FileDescriptor& fd, const std::filesystem::path& file) {
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + file.string());
    return status;
}

}  // namespace

std::string readFile(const std::filesystem::path& file, std::size_t limit) {
    return FileDescriptor::open(file, O_RDONLY).readAll(limit);
}

std::string readRegularFile(const std::filesystem::path& file, std::size_t limit, LastLink link) {
    return openRegularFile(file, link).readAll(limit);
}

FileDescriptor openRegularFile(const std::filesystem::path& file, LastLink link) {
    // An O_PATH descriptor names the file without opening it: a device's open has effects of its
    // own (a new pseudo-terminal for /dev/ptmx, a reset for a serial port), a FIFO's waits for a
    // writer. Only once it shows a regular file is that same file opened for reading.
    const auto place = FileDescriptor::open(file, O_PATH | (link == LastLink::refuse ? O_NOFOLLOW : 0));
    const auto found = statusOf(place, file);
    if (S_ISLNK(found.st_mode))
        throw std::system_error(ELOOP, std::generic_category(), "read " + file.string() + ": a link");
    if (!S_ISREG(found.st_mode)) {
        throw std::system_error(S_ISDIR(found.st_mode) ? EISDIR : EINVAL, std::generic_category(),
                                "read " + file.string() + ": not a regular file");
    }
    // Opened through the descriptor, not the name, which may lead elsewhere by now; the inodes are
    // compared all the same, so that nothing but the file checked above is ever read.
    const auto descriptor = "/proc/self/fd/" + std::to_string(place.get());
    // Without waiting: a file another process holds under a lease (fcntl F_SETLEASE) would hold a
    // plain open until the lease is broken (the system's lease-break-time, 45 s); this one fails at
    // once (EWOULDBLOCK), a file that could not be read.
    const int reopened = ::open(descriptor.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (reopened < 0) throw std::system_error(errno, std::generic_category(), "open " + file.string());
    FileDescriptor fd(reopened, file);
    const auto opened = statusOf(fd, file);
    if (opened.st_dev != found.st_dev || opened.st_ino != found.st_ino)
        throw std::system_error(EINVAL, std::generic_category(), "read " + file.string() + ": replaced");
    return fd;
}

}  // namespace platform
