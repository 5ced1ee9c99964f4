#pragma once
#include <filesystem>
#include <optional>

namespace platform {

// The desktop Trash in the freedesktop.org layout, standing in for the system's Trash.
// Items on the volume of $XDG_DATA_HOME go to the home trash, $XDG_DATA_HOME/Trash; items on another
// volume go to "$topdir/.Trash-$uid" at the top of that volume. A trash holds the items in files/
// and, for each, a "<name>.trashinfo" in info/ saying where it was and when it was trashed.

// The trash folder that takes `item` (the item itself, not what a symbolic link points to), made
// with mode 0700 where it is missing. None when there is none: the item cannot be read, is the top
// of its volume, or the volume's ".Trash-$uid" cannot be made or is not a folder of this user's
// (a symbolic link or another user's folder there is never used).
std::optional<std::filesystem::path> trashFolder(const std::filesystem::path& item);

// Moves `item` into its trash and answers its path there (files/<name>). The .trashinfo is created
// first, with an exclusive create that claims the name; the item is then renamed in without
// replacing anything. A name already in the trash, or claimed by another mover at the same moment,
// leads to the next free name ("Notes 2.txt", "Notes 3.txt", …). Throws std::system_error; on
// failure the item stays where it was.
std::filesystem::path moveToTrash(const std::filesystem::path& item);

}  // namespace platform
