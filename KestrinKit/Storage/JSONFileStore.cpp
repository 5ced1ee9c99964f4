/*
 * Does the file work behind the store template, on bytes and JSON rather than on the stored type.
 * The forgiving read wraps the strict one and turns its remaining errors into nothing. Writing
 * makes the folder, encodes the whole text and only then touches the file, so a value that cannot
 * be encoded leaves the old file as it was.
 */
#include "KestrinKit/Storage/JSONFileStore.h"

#include <cerrno>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/MoveAside.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Log/Logger.h"

namespace kestrin::detail {
namespace fs = std::filesystem;

std::optional<std::string> readStoreFile(const fs::path& file) {
    try {
        return readExistingStoreFile(file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> readExistingStoreFile(const fs::path& file) {
    // A POSIX read fails on a folder, where a stream would read nothing and call it undecodable.
    try {
        return platform::readFile(file);
    } catch (const std::system_error& error) {
        // Only absence counts as nothing; other errors go on with their code intact.
        if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        throw;
    }
}

void quarantineStoreFile(const fs::path& file, const std::string& subsystem,
                         const std::string& decodingError) {
    const platform::Logger log(subsystem, "store");
    // The stem drops the extension, so "history.json" is moved to a name that starts with
    // "history.unreadable-".
    const platform::AsideName name{file.stem().string() + ".unreadable-", "%Y%m%d-%H%M%S",
                                   platform::AsideName::Zone::local, ".json"};
    try {
        const auto aside = platform::moveAside(file, name);
        log.error("{} unreadable, moved to {}: {}", file.filename().string(), aside.filename().string(),
                  decodingError);
    } catch (const std::system_error& error) {
        // A failed move is logged and not thrown, so the load that led here still returns nothing.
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
        // `dump` throws on text that is not UTF-8; this turns it into the exception type that a
        // folder failure also throws.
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
