#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::tools {

// The mode an expanded item gets: no set-uid, set-gid or sticky bit, and no write for group or
// others, so no other local user can change an installed app; a folder always lets its owner
// in, so the tree can be checked and removed again.
mode_t safeMode(mode_t mode, bool folder);

// Why an archive entry name may not be written below the destination (absolute, "..", empty);
// none when it may.
std::optional<std::string> unsafeEntryName(std::string_view name);

// Why a link stored at `name` (relative to the destination) with `target` would point outside
// the destination, judged on the text alone; none when it stays inside.
std::optional<std::string> escapingLinkTarget(std::string_view name, std::string_view target);

// Checks an expanded tree as a whole, after every entry is in place: each symbolic link must
// resolve inside `root` through the links actually on disk (a chain of links that are each
// harmless alone can still lead out); hard links, devices, pipes and sockets are refused; every
// other item gets its safeMode. A refused link is removed. Walked on several threads
// (FolderWalk). Throws std::runtime_error naming a refused item, or when an item cannot be read.
void secureTree(const std::filesystem::path& root);

}  // namespace platform::tools
