#include "Platform/Files/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The process's umask, read without setting it: umask() can only be read by changing it, and for
// that moment a folder or file another thread creates would get the wrong mode (umask 0 makes
// it world-writable). None when the system does not report it.
std::optional<mode_t> currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("Umask:")) continue;
        try {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

void writeAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) fail("create temporary file beside " + file.string());
    const std::filesystem::path temporary = pattern;
    try {
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("write " + temporary.string());
            }
            written += static_cast<std::size_t>(n);
        }
        // New files get the usual mode; mkstemp makes them owner-only, which stays when the
        // umask cannot be read.
        if (const auto mask = currentUmask()) {
            if (::fchmod(fd.get(), 0666 & ~*mask) != 0) fail("chmod " + temporary.string());
        }
        if (::fsync(fd.get()) != 0) fail("fsync " + temporary.string());
        if (::close(fd.release()) != 0) fail("close " + temporary.string());
        if (::rename(temporary.c_str(), file.c_str()) != 0) fail("rename onto " + file.string());
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace platform
