#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/FileIdentity.h"

namespace platform {

// A folder held open through one descriptor (O_PATH), reached from / a part at a time without
// following any link (O_NOFOLLOW|O_DIRECTORY at each step), so that what is asked of it by its path
// meanwhile can be tied to this very folder (stillAt). While it is held its inode cannot be given to
// another file.
class HeldFolder {
public:
    // None when `resolved` (an absolute path with its links resolved) has a link or something other
    // than a folder in it now, or cannot be opened.
    static std::optional<HeldFolder> open(const std::filesystem::path& resolved);

    const FileIdentity& identity() const { return identity_; }
    uid_t owner() const { return owner_; }
    // Whether `resolved`, opened again as open does, is still this folder: false once a part of it
    // was swapped (for a link, or for another folder) since it was held.
    bool stillAt(const std::filesystem::path& resolved) const;

private:
    FileDescriptor folder_;
    FileIdentity identity_;
    uid_t owner_ = 0;
};

}  // namespace platform
