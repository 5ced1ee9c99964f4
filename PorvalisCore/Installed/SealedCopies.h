#pragma once
#include <sys/types.h>

#include <chrono>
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

#include "Platform/Files/Volume.h"
#include "Platform/Files/WriteHolders.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

// The copies whose seal held when last checked, each with what its items were then, so that a
// rescan hashes again only the copies that changed since. An item is known by what nobody can set
// back: its device, inode, type, size and change time; a modification time can be set to any
// value, so it says nothing. The scan and the check before a start ask this only of copies no other
// user can change now; a process that opened a file while it could (another account's, through an
// ACL or a group since taken back, or the user's own) may still hold it open for writing or mapped
// writable, and a store through such a mapping leaves the change time alone once its page is dirty.
// So a record is made only where the kernel can tell that no process holds any of its files so
// (platform::WriteHolders), asked of every file of a copy that has no record or one that no longer
// matches; once no writer is left and no other account can open one, a new writer needs modes that
// move the change time, and a first store through a new mapping stamps the file, so an unchanged
// record stands without the question, which costs more than the listing itself. Kept in memory and,
// when given a file, across launches, so that the first scan of a launch walks each unchanged copy
// rather than hashing it: the file is read at the first look and written whole, atomically, by
// keepOnly when a record changed since; one that cannot be read or written, or that an earlier
// version wrote without asking for writers, costs a hash of each copy, never a copy trusted. Any
// thread; a check runs outside the lock, so two threads may check one copy at once.
class SealedCopies {
public:
    // What a look at a copy found: its seal holds and no process holds a file of it open for
    // writing; its seal does not hold (a file changed after its maker signed it, or while it was
    // hashed); or a process holds one of its files open for writing or mapped writable, so that it
    // may change at any time without its change time moving.
    enum class Seal { holds, broken, heldForWriting };

    using Check = std::function<bool(const std::filesystem::path& bundle, const std::string& id)>;
    // The time as the kernel stamps change times: its coarse real-time clock, which moves a tick
    // at a time, so a later change within the tick keeps the change time.
    using Clock = std::function<std::timespec()>;
    static std::timespec stampClock();
    // The step of the change times the volume of a bundle stamps; none when it cannot be known.
    using Step = std::function<std::optional<std::chrono::nanoseconds>(const std::filesystem::path& bundle)>;

    // Where the records are kept across launches, and where their failures are logged.
    struct Kept {
        std::filesystem::path file;
        platform::Logger log;
    };

    // CodeCheck::holdsSeal decides, after CodeCheck::signsAs, with the stamp clock and the volume's
    // step (platform::Volume::changeTimeStep).
    explicit SealedCopies(std::optional<Kept> kept = std::nullopt);
    // `check` decides whether the seal holds; `signature`, asked first, whether it is worth walking
    // the bundle at all.
    SealedCopies(Check check, Check signature, Clock clock = &stampClock,
                 std::optional<Kept> kept = std::nullopt, Step step = &platform::Volume::changeTimeStep);

    // The seal of `bundle` for `id` now: for a copy not held before, broken when its signature does
    // not verify, without walking it; heldForWriting when a process holds one of its regular files
    // open for writing or mapped writable, asked of each file as it is walked, which also forgets its
    // record; holds without asking the check when no item of the bundle changed since it last held,
    // and no file is held; else what the check says, then broken too when an item changed while it
    // hashed, or heldForWriting when a file is held once it has hashed. The record is made only of a
    // copy whose every item is settled: its change time at least one of the volume's steps before
    // the clock's time when it was listed (two seconds on FAT, one on a tree whose stamps are all
    // whole seconds), as a change later in that step would keep its change time; and only where the
    // step can be known and the kernel tells of every file whether it is held. Any other copy, and
    // one that cannot be listed in full, is hashed every time. Never throws.
    Seal seal(const std::filesystem::path& bundle, const std::string& id);
    // Whether `seal` says it holds.
    bool holds(const std::filesystem::path& bundle, const std::string& id);

    // Whether items with the change times `changed`, listed at the clock's time `listed`, are settled
    // on a volume that stamps in steps of `step`: each change time at least one step before `listed`,
    // so that a later change stamps another time. A tree whose change times are all whole seconds
    // lies on a volume that keeps no finer stamps, whatever its type says: its step is a second at least.
    static bool settled(const std::vector<std::timespec>& changed, std::timespec listed,
                        std::chrono::nanoseconds step);

    // The slowest reading a hash is granted, in bytes a second: a cold read from a slow disk or a
    // USB 2 stick. Hashing itself runs at over a gigabyte a second.
    static constexpr std::uintmax_t hashRate = 25'000'000;

    // seal, asked as reads of the bundle through `reader`: the look at its record and signature, which
    // reads little, within the reader's wait; the hash, which reads every file, within that wait and
    // the time its bytes take at hashRate, so a large copy hashed cold is not taken for a place that
    // does not answer. None when either read did not answer. The scan and the start check ask this,
    // and join each other's reads while they run.
    static std::optional<Seal> holdsWithin(const std::shared_ptr<SealedCopies>& seals,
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
    // Every item of the bundle, itself first, links not followed, and, with `askWriters`, whether a
    // process holds one of its regular files open for writing, asked of each as it is listed; none
    // when an item cannot be read.
    struct Listing {
        Items items;
        platform::WriteHolders writers = platform::WriteHolders::none();
    };
    static std::optional<Listing> list(const std::filesystem::path& bundle, bool askWriters);
    // What seal finds before any hash: the answer, when the record, the signature or a writer gives
    // one; else the listing taken (none when it could not be read) at the clock's time, and the bytes
    // of the files in it, which the hash reads.
    struct Look {
        std::optional<Seal> answer;
        std::optional<Listing> listing;
        std::timespec listed{};
        std::uintmax_t bytes = 0;
    };
    Look look(const std::filesystem::path& bundle, const std::string& id);
    // What the check says of a copy `look` found no answer for, recorded when it holds.
    Seal hash(const std::filesystem::path& bundle, const std::string& id, Look look);
    // Whether the record of the copy listed in `look` may be kept.
    bool keepable(const std::filesystem::path& bundle, const Look& look) const;
    // Reads the file at the first look.
    void loadLocked();
    void saveLocked();

    Check check_;
    Check signature_;
    Clock clock_;
    std::optional<Kept> kept_;
    Step step_;
    std::mutex lock_;
    bool loaded_ = false;
    bool changed_ = false;  // since the file was read or written
    std::map<Key, Items> held_;
};

}  // namespace porvalis
