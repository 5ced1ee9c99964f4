#include "KestrinKit/Storage/JSONFileStore.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/Rename.h"
#include "Platform/Log/Logger.h"

namespace kestrin::detail {
namespace {

namespace fs = std::filesystem;

std::string localStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    ::localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::string describe(const platform::RenameResult& result) {
    if (result == platform::RenameResult::taken()) return std::generic_category().message(EEXIST);
    if (result == platform::RenameResult::otherVolume()) return std::generic_category().message(EXDEV);
    return std::generic_category().message(std::get<platform::RenameResult::Failed>(result.value).error);
}

}  // namespace

std::optional<std::string> readStoreFile(const fs::path& file) {
    // A POSIX read fails on a folder, where a stream would read nothing and call it undecodable.
    try {
        return platform::readFile(file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void quarantineStoreFile(const fs::path& file, const std::string& subsystem,
                         const std::string& decodingError) {
    const auto aside = file.parent_path() / (file.stem().string() + ".unreadable-" + localStamp() + ".json");
    const platform::Logger log(subsystem, "store");
    const auto result = platform::renameExclusively(file, aside);
    if (result.isMoved()) {
        log.error("{} unreadable, moved to {}: {}", file.filename().string(), aside.filename().string(),
                  decodingError);
    } else {
        log.error("{} unreadable ({}) and not moved: {}", file.filename().string(), decodingError,
                  describe(result));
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
