#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace platform {

// Owns one open file descriptor and closes it once; movable, not copyable. Reads and writes retry
// interrupted and short transfers; failures throw std::system_error with the errno (so ENOSPC
// stays visible) and a text naming the file the descriptor was opened for.
class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes `fd` (-1: none); `path` names it in error texts.
    explicit FileDescriptor(int fd, std::filesystem::path path = {}) noexcept;
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // open(2) with O_CLOEXEC added. Throws std::system_error ("open <path>").
    static FileDescriptor open(const std::filesystem::path& path, int flags, mode_t mode = 0);

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Gives the descriptor up without closing it.
    int release() noexcept;
    // Closes, ignoring the result: for ways out where the content no longer matters.
    void reset() noexcept;
    // Closes and throws std::system_error when close reports that written data was lost.
    void close();

    // Up to `size` bytes into `buffer` from the current offset; 0 only at the end of the file.
    std::size_t readSome(void* buffer, std::size_t size) const;
    // Every byte from the current offset to the end; EFBIG as soon as there are more than `limit`.
    std::string readAll(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
    void writeAll(std::string_view bytes) const;

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace platform
