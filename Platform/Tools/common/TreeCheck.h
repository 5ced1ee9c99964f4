#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::tools {

// Why an archive entry name may not be written below the destination (absolute, "..", empty);
// none when it may.
std::optional<std::string> unsafeEntryName(std::string_view name);

// Why a link stored at `name` (relative to the destination) with `target` would point outside
// the destination, judged on the text alone; none when it stays inside.
std::optional<std::string> escapingLinkTarget(std::string_view name, std::string_view target);

// Checks an expanded tree as a whole, after every entry is in place: each symbolic link must
// resolve inside `root` through the links actually on disk (a chain of links that are each
// harmless alone can still lead out); hard links, devices, pipes and sockets are refused;
// set-uid and set-gid bits are dropped. A refused link is removed. Throws std::runtime_error
// naming the first refused item.
void secureTree(const std::filesystem::path& root);

}  // namespace platform::tools
