#pragma once
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace porvalis {

// The copies whose seal held when last checked, each with what its items were then, so that a
// rescan hashes again only the copies that changed since. An item is known by what nobody can set
// back: its device, inode, type, size and change time; a modification time can be set to any
// value, so it says nothing. Kept in memory, for as long as the value lives. Any thread; a check
// runs outside the lock, so two threads may check one copy at once.
class SealedCopies {
public:
    using Check = std::function<bool(const std::filesystem::path& bundle, const std::string& id)>;

    // CodeCheck::holdsSeal decides.
    SealedCopies();
    explicit SealedCopies(Check check);

    // Whether the seal of `bundle` holds for `id` now: yes without asking the check when no item
    // of the bundle changed since it last said yes for them, else what the check says. A bundle
    // that cannot be listed in full is checked every time. Never throws.
    bool holds(const std::filesystem::path& bundle, const std::string& id);

private:
    struct Item {
        std::string path;  // relative to the bundle; empty for the bundle itself
        dev_t device;
        ino_t inode;
        mode_t mode;
        off_t size;
        std::timespec changed;

        friend bool operator==(const Item& a, const Item& b) {
            return a.path == b.path && a.device == b.device && a.inode == b.inode && a.mode == b.mode &&
                   a.size == b.size && a.changed.tv_sec == b.changed.tv_sec &&
                   a.changed.tv_nsec == b.changed.tv_nsec;
        }
    };
    using Items = std::vector<Item>;
    // Every item of the bundle, itself first, links not followed; none when one cannot be read.
    static std::optional<Items> items(const std::filesystem::path& bundle);

    Check check_;
    std::mutex lock_;
    std::map<std::pair<std::filesystem::path, std::string>, Items> held_;
};

}  // namespace porvalis
