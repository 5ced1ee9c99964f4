#include "KestrinKit/Storage/JSONFileStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/MoveAside.h"
#include "Platform/Log/Logger.h"

namespace kestrin::detail {
namespace fs = std::filesystem;

std::optional<std::string> readStoreFile(const fs::path& file) {
    // A POSIX read fails on a folder, where a stream would read nothing and call it undecodable.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void quarantineStoreFile(const fs::path& file, const std::string& subsystem,
                         const std::string& decodingError) {
    const platform::Logger log(subsystem, "store");
    const platform::AsideName name{file.stem().string() + ".unreadable-", "%Y%m%d-%H%M%S",
                                   platform::AsideName::Zone::local, ".json"};
    try {
        const auto aside = platform::moveAside(file, name);
        log.error("{} unreadable, moved to {}: {}", file.filename().string(), aside.filename().string(),
                  decodingError);
    } catch (const std::system_error& error) {
        log.error("{} unreadable ({}) and not moved: {}", file.filename().string(), decodingError,
                  error.code().message());
    }
}

void writeStoreFile(const fs::path& file, const nlohmann::json& json) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) throw std::system_error(error, "create " + file.parent_path().string());
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::type_error& failure) {
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                                "encode " + file.string() + ": " + failure.what());
    }
    platform::writeAtomically(file, text);
}

void removeStoreFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace kestrin::detail
