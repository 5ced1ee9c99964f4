#pragma once
#include <filesystem>
#include <optional>

namespace platform {

// Whether a user other than this one could change what `path` holds: the first of `path` (its
// symbolic links resolved) and each folder above it up to /, that another user owns (anyone but
// this user and root) or that its group or everyone may write to, a sticky /tmp-like folder
// included. None when no other user can change any of them. A path that cannot be resolved, or
// that changes into a link while it is checked, is itself the answer: nothing can be said of it.
std::optional<std::filesystem::path> othersCanChange(const std::filesystem::path& path);

}  // namespace platform
