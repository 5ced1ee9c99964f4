#pragma once
#include <filesystem>
#include <functional>
#include <optional>

namespace platform {

// A path resolved as the kernel resolves it (links followed, `..` taken from the folder reached),
// one name at a time from the root, telling `reaching` each folder, links resolved, before the step
// that asks the file system anything in it (the look-up of the next name, or a link's text), and
// last the place itself, before anything reads it. A read that hangs is stuck in the place it last
// reached: so the place layer learns what did not answer without asking the kernel, which cannot say
// where a wait lies once it waits. `reaching` answers false to stop before that step: then none.
// Where a name is missing or cannot be looked up (or links loop), the rest is appended as given, and
// that is the place: what reads it meets the same. A relative path starts from the working folder.
std::optional<std::filesystem::path> steppedPath(
    const std::filesystem::path& path,
    const std::function<bool(const std::filesystem::path& reached)>& reaching);

}  // namespace platform
