#pragma once
#include <filesystem>
#include <variant>

namespace platform {

// What an exclusive rename did: the item moved, the destination name was taken, the two paths
// are on different volumes, or another error number of the system.
struct RenameResult {
    struct Moved {
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Taken {
        friend bool operator==(const Taken&, const Taken&) = default;
    };
    struct OtherVolume {
        friend bool operator==(const OtherVolume&, const OtherVolume&) = default;
    };
    struct Failed {
        int error;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Moved, Taken, OtherVolume, Failed> value;

    static RenameResult moved() { return {Moved{}}; }
    static RenameResult taken() { return {Taken{}}; }
    static RenameResult otherVolume() { return {OtherVolume{}}; }
    static RenameResult failed(int error) { return {Failed{error}}; }
    bool isMoved() const { return std::holds_alternative<Moved>(value); }
    friend bool operator==(const RenameResult&, const RenameResult&) = default;
};

// Renames `from` to `to` and never replaces anything already at `to` (a file, a folder, even an
// empty one, or a symbolic link, which is not followed). Uses renameat2 with RENAME_NOREPLACE;
// on a file system that refuses the flag it reserves the name with link() or mkdir(), which
// fail when the name exists, and moves into the reservation. A failed rename leaves `from` as
// it was.
RenameResult renameExclusively(const std::filesystem::path& from, const std::filesystem::path& to);

// Swaps the items at `a` and `b` in one step (renameat2 with RENAME_EXCHANGE); both must exist
// and be on the same volume. Throws std::system_error.
void exchangePaths(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform
