#pragma once
#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

// How the name of a file moved aside is made, in the file's own folder: `prefix`, the moment
// written with the strftime `pattern` (in UTC or in local time), "-2", "-3", … when that name is
// taken, then `suffix`. "settings.unreadable-" "%Y%m%d-%H%M%S" local ".json" gives
// "settings.unreadable-20261213-104005.json", and "settings.unreadable-20261213-104005-2.json"
// for a second file in the same second.
struct AsideName {
    std::string prefix;
    const char* pattern;
    enum class Zone { utc, local } zone;
    std::string suffix;
};

// Moves an undecodable `file` out of the way under a name nothing has, so that no earlier copy is
// lost and the next write cannot replace it: each candidate name is taken with an exclusive rename
// (renameExclusively), which never replaces anything. Returns the new path. Throws
// std::system_error when the file cannot be moved (EEXIST after a thousand taken names); the file
// then stays where it was.
std::filesystem::path moveAside(const std::filesystem::path& file, const AsideName& name,
                                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace platform
