/*
 * Keeps one POSIX descriptor number together with the path used in its error texts, with -1
 * meaning none. Moving, releasing and closing all swap -1 into fd_ as they take the number out, so
 * the destructor's reset finds nothing left to close. Failed calls other than reset's close become
 * a std::system_error built from errno and the path.
 */
#include "Platform/Files/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// The code comes in as an argument so that errno is read before building the text can change it.
[[noreturn]] void fail(int code, const char* what, const std::filesystem::path& path) {
    throw std::system_error(code, std::generic_category(), std::string(what) + " " + path.string());
}

}  // namespace

FileDescriptor::FileDescriptor(int fd, std::filesystem::path path) noexcept
    : fd_(fd), path_(std::move(path)) {}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // Overwriting fd_ without this would leak the descriptor held so far; the check above
        // keeps self-assignment from closing its own.
        reset();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) fail(errno, "open", path);
    return FileDescriptor(fd, path);
}

int FileDescriptor::release() noexcept {
    return std::exchange(fd_, -1);
}

void FileDescriptor::reset() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void FileDescriptor::close() {
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0) fail(errno, "close", path_);
}

std::size_t FileDescriptor::readSome(void* buffer, std::size_t size) const {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail(errno, "read", path_);
    }
}

std::string FileDescriptor::readAll(std::size_t limit) const {
    std::string bytes;
    char buffer[65536];
    while (const std::size_t n = readSome(buffer, sizeof buffer)) {
        // The size read so far never exceeds the limit, so the subtraction cannot wrap, while
        // adding n to it could. With a limit of 100000, a first read of 65536 leaves 34464, and a
        // second of 40000 throws.
        if (n > limit - bytes.size()) fail(EFBIG, "read", path_);
        bytes.append(buffer, n);
    }
    return bytes;
}

void FileDescriptor::writeAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "write", path_);
        }
        // A short write leaves the rest for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace platform
