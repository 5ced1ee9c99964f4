#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace kestrin::TrashMove {

// Why a move did not happen; the item then stays where it was.
struct Failure : std::exception {
    struct Failed {
        std::int32_t error;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct NoTrash {
        friend bool operator==(const NoTrash&, const NoTrash&) = default;
    };
    struct OtherVolume {
        friend bool operator==(const OtherVolume&, const OtherVolume&) = default;
    };
    struct Occupied {
        friend bool operator==(const Occupied&, const Occupied&) = default;
    };
    std::variant<Failed, NoTrash, OtherVolume, Occupied> value;

    explicit Failure(std::variant<Failed, NoTrash, OtherVolume, Occupied> value);
    static Failure failed(std::int32_t error) { return Failure(Failed{error}); }
    static Failure noTrash() { return Failure(NoTrash{}); }
    static Failure otherVolume() { return Failure(OtherVolume{}); }
    static Failure occupied() { return Failure(Occupied{}); }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const Failure& a, const Failure& b) { return a.value == b.value; }

private:
    std::string text_;
};

// Moves the item into its volume's Trash and answers its path there. Nothing in the Trash is
// replaced: a name already there gets a free one. Throws Failure::noTrash, or std::system_error.
std::filesystem::path trash(const std::filesystem::path& item);

// Moves the item into `folder`, on the same volume, under a free name, and answers the new path.
// Throws Failure (otherVolume, occupied, failed).
std::filesystem::path move(const std::filesystem::path& item, const std::filesystem::path& folder);

// Moves the item to `target`, making its parent folder when needed, never onto an existing item.
// Throws Failure (occupied, otherVolume, failed), or std::system_error when the folder cannot be made.
void putBack(const std::filesystem::path& item, const std::filesystem::path& target);

// `folder`/`name` when `taken` says it is free, else "<base> 2.<ext>", "<base> 3.<ext>", … (no dot
// without an extension). The name is only chosen: the exclusive rename after it guards the move.
std::filesystem::path freeName(const std::string& name, const std::filesystem::path& folder,
                               const std::function<bool(const std::filesystem::path&)>& taken);

// Anything at the path, a dangling symbolic link included.
bool exists(const std::filesystem::path& path);
// The first item (not following a final symbolic link) and the second (following links) can both
// be read and lie on the same device.
bool sameVolume(const std::filesystem::path& item, const std::filesystem::path& folder);
// The item's volume is known to be writable and a Trash can be named for it.
bool hasTrash(const std::filesystem::path& item);

}  // namespace kestrin::TrashMove
