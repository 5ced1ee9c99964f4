#include "Platform/Files/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

std::string readFile(const std::filesystem::path& file, std::size_t limit) {
    return FileDescriptor::open(file, O_RDONLY).readAll(limit);
}

std::string readRegularFile(const std::filesystem::path& file, std::size_t limit, LastLink link) {
    const auto fd = FileDescriptor::open(
        file, O_RDONLY | O_NONBLOCK | O_NOCTTY | (link == LastLink::refuse ? O_NOFOLLOW : 0));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + file.string());
    if (!S_ISREG(status.st_mode)) {
        throw std::system_error(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, std::generic_category(),
                                "read " + file.string() + ": not a regular file");
    }
    // Only the opening must not wait: a regular file is then read as any other.
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "read " + file.string());
    return fd.readAll(limit);
}

}  // namespace platform
