#pragma once
#include <compare>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace porvalis {

// What a copy's files are, apart from their modes, owner and ACLs: a copy that others could once
// change is remembered by it, since a file another account opened or mapped while it could write
// keeps that access whatever the modes say later. A new install writes new files, and so a new
// identity.
struct CopyIdentity {
    struct File {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        // Nanoseconds since the epoch where the file system keeps a birth time, else 0: an inode
        // number a deleted file freed may be given to the next file at once.
        std::int64_t born = 0;
        friend auto operator<=>(const File&, const File&) = default;
    };
    File bundle;
    // Contents/MacOS/<CFBundleExecutable>, links followed, as a start runs it; all 0 without one.
    File program;

    // Reads the bundle folder and its program, links followed; none when the folder cannot be
    // read. Blocks on the file system: ask it through platform::PlaceReader.
    static std::optional<CopyIdentity> of(const std::filesystem::path& bundle);

    friend auto operator<=>(const CopyIdentity&, const CopyIdentity&) = default;
};

// Stored as {"bundle": [device, inode, born], "program": [...]}; reading anything else throws
// nlohmann::json::exception.
void to_json(nlohmann::json& json, const CopyIdentity& identity);
void from_json(const nlohmann::json& json, CopyIdentity& identity);

}  // namespace porvalis
