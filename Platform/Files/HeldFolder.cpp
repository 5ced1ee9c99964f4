/*
 * Opens an absolute path one folder at a time from the root, then takes identity and owner from
 * the descriptor reached, not from the path. Checking a path later repeats the same descent and
 * compares identities.
 */
#include "Platform/Files/HeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace platform {
namespace {

constexpr int stepFlags = O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;

// The folder at `resolved`, each part opened below the last without following a link.
FileDescriptor openWithoutLinks(const std::filesystem::path& resolved) {
    if (!resolved.is_absolute()) return {};
    FileDescriptor at(::open("/", stepFlags), resolved);
    for (const auto& part : resolved.relative_path()) {
        if (!at.valid()) return {};
        // A trailing slash gives an empty last part, which openat would refuse.
        if (part.empty()) continue;
        // The next folder is opened before the assignment closes the one it is relative to. A
        // failed step leaves -1, which ends the descent.
        at = FileDescriptor(::openat(at.get(), part.c_str(), stepFlags), resolved);
    }
    return at;
}

}  // namespace

std::optional<HeldFolder> HeldFolder::open(const std::filesystem::path& resolved) {
    auto folder = openWithoutLinks(resolved);
    if (!folder.valid()) return std::nullopt;
    struct statx facts {};
    if (::statx(folder.get(), "", AT_EMPTY_PATH, STATX_INO | STATX_UID | STATX_BTIME, &facts) != 0)
        return std::nullopt;
    HeldFolder held;
    held.folder_ = std::move(folder);
    held.identity_ = FileIdentity::told(facts);
    held.owner_ = facts.stx_uid;
    return held;
}

bool HeldFolder::stillAt(const std::filesystem::path& resolved) const {
    const auto again = open(resolved);
    return again && again->identity_ == identity_;
}

}  // namespace platform
