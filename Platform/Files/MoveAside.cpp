/*
 * Renames a file to a time-stamped name in its own folder, trying numbered names while the earlier
 * ones are taken. The stamp is made once, so all candidates of one call share it.
 */
#include "Platform/Files/MoveAside.h"

#include <cerrno>
#include <ctime>
#include <system_error>
#include <variant>

#include "Platform/Files/Rename.h"

namespace platform {
namespace {

std::string stamp(std::chrono::system_clock::time_point now, const AsideName& name) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    if (name.zone == AsideName::Zone::utc) {
        ::gmtime_r(&seconds, &parts);
    } else {
        ::localtime_r(&seconds, &parts);
    }
    char text[64];
    // A text that does not fit the buffer gives length 0, and so an empty stamp.
    const std::size_t length = std::strftime(text, sizeof text, name.pattern, &parts);
    return std::string(text, length);
}

// Not for a result that moved: whatever is neither a failure nor another volume comes out as
// EEXIST.
int errorOf(const RenameResult& result) {
    if (const auto* failed = std::get_if<RenameResult::Failed>(&result.value)) return failed->error;
    return result == RenameResult::otherVolume() ? EXDEV : EEXIST;
}

}  // namespace

std::filesystem::path moveAside(const std::filesystem::path& file, const AsideName& name,
                                std::chrono::system_clock::time_point now) {
    constexpr int attempts = 1000;
    const std::string base = name.prefix + stamp(now, name);
    for (int attempt = 1;; ++attempt) {
        const std::string number = attempt == 1 ? "" : "-" + std::to_string(attempt);
        const auto target = file.parent_path() / (base + number + name.suffix);
        const auto result = renameExclusively(file, target);
        if (result.isMoved()) return target;
        // Only a taken name is worth another number; other failures end the loop at once. Attempt
        // 1 has no number, attempt 2 adds "-2", and attempt 1000 is the last.
        if (result != RenameResult::taken() || attempt == attempts) {
            throw std::system_error(errorOf(result), std::generic_category(), "move aside " + file.string());
        }
    }
}

}  // namespace platform
