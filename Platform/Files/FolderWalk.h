#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Walks a folder and every item below it, links not followed, on several threads: a tree holds
// thousands of items and each costs a stat in the kernel, which one thread would wait through in
// turn. Each folder is opened relative to the folder that listed it, only as the folder (device and
// inode) it was listed as, and its items are read relative to it: the walk costs a stat an item, not
// a path resolved from the top each time. A folder is held open only while one of its own waits, and
// the last folder found is listed first, so the walk holds about as many descriptors as the tree is
// deep, however many folders one holds.
class FolderWalk {
public:
    // One item as the walk found it.
    struct Item {
        std::string name;     // relative to the folder walked; empty for that folder itself
        struct stat status;   // of the item itself, not of what a link points to
        int folder;           // the open folder that holds it; -1 for the folder walked
        std::size_t entryAt;  // where its name in `folder` starts in `name`
        const char* entry() const { return name.c_str() + entryAt; }
    };
    // Shown the items of one folder at a time: the folder walked first, alone, then each folder's
    // items from any of the walk's threads, maybe at once; a folder before it is listed, so that its
    // mode may still change. Answers whether the walk goes on.
    using Visit = std::function<bool(const std::vector<Item>&)>;

    // Walks `top` on this thread and up to `threads - 1` helpers (HelperThreads: within a read of the
    // place layer, on its threads, within its caps); a helper that starts late, or not at all, leaves
    // its share to the others. False when an item could not be read, a folder was no
    // longer the one listed, or `visit` stopped the walk.
    static bool walk(const std::filesystem::path& top, int threads, const Visit& visit);
};

}  // namespace platform
