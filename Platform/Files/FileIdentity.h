#pragma once
#include <compare>
#include <cstdint>
#include <optional>

struct statx;

namespace platform {

// What one file or folder is, apart from its name, modes, owner and content: its device and inode,
// with its birth time where the file system keeps one. While the object exists no other has the
// same; once it is gone its inode may be given to the next file at once, and only a birth time
// tells the two apart.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Nanoseconds since the epoch; 0 where the file system keeps no birth time.
    std::int64_t born = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;

    // What `descriptor` holds (an O_PATH one too); none when the system does not tell.
    static std::optional<FileIdentity> of(int descriptor);
    // From what statx told, asked for at least STATX_INO and STATX_BTIME.
    static FileIdentity told(const struct statx& facts);
};

}  // namespace platform
