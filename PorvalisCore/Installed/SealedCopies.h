#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

// The copies whose seal held when last checked, each with what its items were then, so that a
// rescan hashes again only the copies that changed since. An item is known by what nobody can set
// back: its device, inode, type, size and change time; a modification time can be set to any
// value, so it says nothing. The scan and the check before a start ask this only of copies no other
// user can change: a write through a shared mapping leaves the change time alone, and only the user
// could make one. Kept in memory and, when given a file, across launches, so that the first scan of
// a launch walks each unchanged copy rather than hashing it: the file is read at the first look and
// written whole, atomically, by keepOnly when a record changed since; one that cannot be read or
// written costs a hash of each copy, never a copy trusted. Any thread; a check runs outside the
// lock, so two threads may check one copy at once.
class SealedCopies {
public:
    using Check = std::function<bool(const std::filesystem::path& bundle, const std::string& id)>;
    // The time as the kernel stamps change times: its coarse real-time clock, which moves a tick
    // at a time, so a later change within the tick keeps the change time.
    using Clock = std::function<std::timespec()>;
    static std::timespec stampClock();

    // Where the records are kept across launches, and where their failures are logged.
    struct Kept {
        std::filesystem::path file;
        platform::Logger log;
    };

    // CodeCheck::holdsSeal decides, after CodeCheck::signsAs, with the stamp clock.
    explicit SealedCopies(std::optional<Kept> kept = std::nullopt);
    // `check` decides whether the seal holds; `signature`, asked first, whether it is worth walking
    // the bundle at all.
    SealedCopies(Check check, Check signature, Clock clock = &stampClock,
                 std::optional<Kept> kept = std::nullopt);

    // Whether the seal of `bundle` holds for `id` now: for a copy not held before, no when its
    // signature does not verify, without walking it; yes without asking the check when no item of
    // the bundle changed since it last said yes for them; else what the check says. A bundle that cannot be
    // listed in full is checked every time, and so is one with an item whose change time is not before the
    // clock's time when it was listed: a change later in that tick would keep its change time.
    // Never throws.
    bool holds(const std::filesystem::path& bundle, const std::string& id);

    // The slowest reading a hash is granted, in bytes a second: a cold read from a slow disk or a
    // USB 2 stick. Hashing itself runs at over a gigabyte a second.
    static constexpr std::uintmax_t hashRate = 25'000'000;

    // holds, asked as reads of the bundle through `reader`: the look at its record and signature, which
    // reads little, within the reader's wait; the hash, which reads every file, within that wait and
    // the time its bytes take at hashRate, so a large copy hashed cold is not taken for a place that
    // does not answer. None when either read did not answer. The scan and the start check ask this,
    // and join each other's reads while they run.
    static std::optional<bool> holdsWithin(const std::shared_ptr<SealedCopies>& seals,
                                           const platform::PlaceReader& reader,
                                           const std::filesystem::path& bundle, const std::string& id);

    // Forgets every copy but `found`, the copies a scan still finds: the records of copies gone
    // or no longer asked about would only grow. Then writes the file when a record changed.
    void keepOnly(const std::set<std::pair<std::filesystem::path, std::string>>& found);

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
    using Key = std::pair<std::filesystem::path, std::string>;
    // Every item of the bundle, itself first, links not followed; none when one cannot be read.
    static std::optional<Items> items(const std::filesystem::path& bundle);
    // What holds finds before any hash: the answer, when the record or the signature gives one; else
    // the listing taken (none when it could not be read) at the clock's time, and the bytes of the
    // files in it, which the hash reads.
    struct Look {
        std::optional<bool> answer;
        std::optional<Items> items;
        std::timespec listed{};
        std::uintmax_t bytes = 0;
    };
    Look look(const std::filesystem::path& bundle, const std::string& id);
    // What the check says of a copy `look` found no answer for, recorded when it holds.
    bool hash(const std::filesystem::path& bundle, const std::string& id, Look look);
    // Reads the file at the first look.
    void loadLocked();
    void saveLocked();

    Check check_;
    Check signature_;
    Clock clock_;
    std::optional<Kept> kept_;
    std::mutex lock_;
    bool loaded_ = false;
    bool changed_ = false;  // since the file was read or written
    std::map<Key, Items> held_;
};

}  // namespace porvalis
