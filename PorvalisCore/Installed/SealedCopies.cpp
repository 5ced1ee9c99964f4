#include "PorvalisCore/Installed/SealedCopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinKit/Storage/JSONFileStore.h"
#include "Platform/Executors/Cores.h"
#include "Platform/Files/FolderWalk.h"
#include "Platform/Workspace/ReadKind.h"
#include "PorvalisCore/Installer/CodeCheck.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// The records' format: 2 since each copy's files are asked whether a process holds them for writing.
constexpr int formatVersion = 2;

std::chrono::nanoseconds sinceEpoch(const std::timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace

std::timespec SealedCopies::stampClock() {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

SealedCopies::SealedCopies(std::optional<Kept> kept)
    : SealedCopies(&CodeCheck::holdsSeal, &CodeCheck::signsAs, &stampClock, std::move(kept)) {}

SealedCopies::SealedCopies(Check check, Check signature, Clock clock, std::optional<Kept> kept, Step step)
    : check_(std::move(check)),
      signature_(std::move(signature)),
      clock_(std::move(clock)),
      kept_(std::move(kept)),
      step_(std::move(step)),
      loaded_(!kept_) {}

std::optional<SealedCopies::Listing> SealedCopies::list(const fs::path& bundle, bool askWriters) {
    std::mutex lock;
    Listing found;
    const bool complete =
        platform::FolderWalk::walk(bundle, std::min(platform::usableCores(), 8), [&](const auto& items) {
            // Asked on the walk's threads, relative to the folder it holds open, outside the lock: an
            // open, two fcntl and a close a file.
            auto writers = platform::WriteHolders::none();
            for (const auto& item : items) {
                if (!askWriters || !S_ISREG(item.status.st_mode)) continue;
                writers = writers.with(platform::WriteHolders::of(item.folder, item.entry(),
                                                                  item.status.st_dev, item.status.st_ino));
            }
            std::lock_guard guard(lock);
            found.writers = found.writers.with(writers);
            for (const auto& [name, status, folder, entryAt] : items)
                found.items.push_back(
                    {name, status.st_dev, status.st_ino, status.st_mode, status.st_size, status.st_ctim});
            return true;
        });
    if (!complete) return std::nullopt;
    std::sort(found.items.begin() + 1, found.items.end(),
              [](const Item& a, const Item& b) { return a.path < b.path; });
    return found;
}

SealedCopies::Seal SealedCopies::seal(const fs::path& bundle, const std::string& id) {
    auto found = look(bundle, id);
    return found.answer ? *found.answer : hash(bundle, id, std::move(found));
}

bool SealedCopies::holds(const fs::path& bundle, const std::string& id) {
    return seal(bundle, id) == Seal::holds;
}

std::optional<SealedCopies::Seal> SealedCopies::holdsWithin(const std::shared_ptr<SealedCopies>& seals,
                                                            const platform::PlaceReader& reader,
                                                            const fs::path& bundle, const std::string& id) {
    auto found = reader.read<Look>(platform::ReadKind::seal(id), bundle,
                                   [seals, bundle, id] { return seals->look(bundle, id); });
    if (!found) return std::nullopt;
    if (found->answer) return found->answer;
    const auto reading = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(found->bytes) / hashRate));
    return reader.read<Seal>(
        platform::ReadKind::sealHash(id), bundle,
        [seals, bundle, id, found = std::move(*found)] { return seals->hash(bundle, id, found); },
        reader.wait() + reading);
}

SealedCopies::Look SealedCopies::look(const fs::path& bundle, const std::string& id) {
    const auto key = std::make_pair(bundle, id);
    bool known = false;
    {
        const std::scoped_lock guard(lock_);
        loadLocked();
        known = held_.contains(key);
    }
    // A copy never held yet has its signature checked before it is walked; one held before is
    // walked at once, as its signature was checked with the rest when it was last hashed.
    if (!known && !signature_(bundle, id)) return {Seal::broken, std::nullopt, {}, 0};
    Look found{std::nullopt, std::nullopt, clock_(), 0};
    if (known) {
        // A record stands while every item is as it was; only a copy without one, or whose items
        // changed, has its writers asked.
        const auto unasked = list(bundle, false);
        const std::scoped_lock guard(lock_);
        const auto held = held_.find(key);
        if (unasked && held != held_.end() && held->second == unasked->items)
            return {Seal::holds, std::nullopt, {}, 0};
        found.listed = clock_();
    }
    // Taken before the check: a change while it hashes makes the next look differ from this one.
    found.listing = list(bundle, true);
    {
        const std::scoped_lock guard(lock_);
        const auto held = held_.find(key);
        if (found.listing && found.listing->writers.isHeld()) {
            // What a writer holds may change at any time, its change time left alone: once no writer is
            // left, the copy is hashed again.
            if (held != held_.end()) {
                held_.erase(held);
                changed_ = true;
            }
            return {Seal::heldForWriting, std::nullopt, {}, 0};
        }
        if (found.listing && found.listing->writers.isNone() && held != held_.end() &&
            held->second == found.listing->items)
            return {Seal::holds, std::nullopt, {}, 0};
    }
    if (found.listing) {
        for (const auto& item : found.listing->items)
            if (S_ISREG(item.mode)) found.bytes += static_cast<std::uintmax_t>(item.size);
    }
    return found;
}

SealedCopies::Seal SealedCopies::hash(const fs::path& bundle, const std::string& id, Look look) {
    const bool sealed = check_(bundle, id);
    // The copy is listed and its writers asked again once it is hashed, so that what was hashed is what
    // starts. A writer that was there at the look was found there; the copy was judged as no other
    // account's to change, so a writer opened since is the user's or root's, and its writes move a
    // change time (write() at once, a new writable mapping at its first store into each page, as that
    // fault stamps the file), which this listing then shows; a writer still there is found by this ask.
    // No writer being left once no other account can open one, a new one needs this user's own hand.
    const auto after = list(bundle, true);
    auto answer = sealed ? Seal::holds : Seal::broken;
    if (after && after->writers.isHeld())
        answer = Seal::heldForWriting;
    else if (sealed && look.listing && (!after || after->items != look.listing->items))
        answer = Seal::broken;
    const bool keep = answer == Seal::holds && after && after->writers.isNone() && keepable(bundle, look);
    auto key = std::make_pair(bundle, id);
    const std::scoped_lock guard(lock_);
    if (keep) {
        held_.insert_or_assign(std::move(key), std::move(look.listing->items));
        changed_ = true;
    } else if (held_.erase(key) > 0) {
        changed_ = true;
    }
    return answer;
}

bool SealedCopies::keepable(const fs::path& bundle, const Look& look) const {
    // Where the kernel cannot tell whether a file is held for writing (a file this user does not own,
    // as a copy root installed in /Applications is to anyone else; a file system without leases), or
    // the volume's step is not known (a network or FUSE file system, whose server or program stamps),
    // no record could be trusted: the copy is hashed at every look, and its files asked at each.
    if (!look.listing || !look.listing->writers.isNone()) return false;
    const auto step = step_(bundle);
    if (!step) return false;
    std::vector<std::timespec> changed;
    changed.reserve(look.listing->items.size());
    for (const auto& item : look.listing->items) changed.push_back(item.changed);
    return settled(changed, look.listed, *step);
}

bool SealedCopies::settled(const std::vector<std::timespec>& changed, std::timespec listed,
                           std::chrono::nanoseconds step) {
    using namespace std::chrono_literals;
    if (std::all_of(changed.begin(), changed.end(),
                    [](const std::timespec& time) { return time.tv_nsec == 0; }))
        step = std::max(step, std::chrono::nanoseconds(1s));
    return std::all_of(changed.begin(), changed.end(), [&](const std::timespec& time) {
        return sinceEpoch(time) + step <= sinceEpoch(listed);
    });
}

void SealedCopies::keepOnly(const std::set<Key>& found) {
    const std::scoped_lock guard(lock_);
    loadLocked();
    if (std::erase_if(held_, [&](const auto& record) { return !found.contains(record.first); }) > 0)
        changed_ = true;
    if (changed_) saveLocked();
}

// Stored as {"version": 2, "copies": [{"bundle", "id", "items": [[path, device, inode, mode, size,
// seconds, nanoseconds], …]}, …]}. Records without a version were made without asking whether a
// process held a file for writing, so they are not trusted: dropped at the first look, and the file
// written anew at the next keepOnly. They are a cache, which costs a hash of each copy to make again.
void SealedCopies::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    std::optional<nlohmann::json> stored;
    try {
        stored = kestrin::JSONFileStore<nlohmann::json>(kept_->file, kept_->log.subsystem()).load();
        if (!stored) return;
        if (!stored->is_object() || stored->value("version", 0) != formatVersion) {
            kept_->log.notice(
                "the sealed copies' records were kept by an earlier version; each copy is "
                "checked again");
            changed_ = true;
            return;
        }
        for (const auto& entry : stored->at("copies")) {
            Items items;
            for (const auto& each : entry.at("items")) {
                items.push_back({each.at(0).get<std::string>(), each.at(1).get<dev_t>(),
                                 each.at(2).get<ino_t>(), each.at(3).get<mode_t>(), each.at(4).get<off_t>(),
                                 std::timespec{each.at(5).get<std::time_t>(), each.at(6).get<long>()}});
            }
            held_.insert_or_assign({entry.at("bundle").get<std::string>(), entry.at("id").get<std::string>()},
                                   std::move(items));
        }
    } catch (const nlohmann::json::exception& error) {
        // A record read wrong could only cost a hash: the records are dropped and made again.
        kept_->log.error("the sealed copies' records could not be read; each copy is checked again: {}",
                         error.what());
        held_.clear();
        changed_ = true;
    }
}

void SealedCopies::saveLocked() {
    if (!kept_) return;
    auto copies = nlohmann::json::array();
    for (const auto& [key, items] : held_) {
        auto listed = nlohmann::json::array();
        for (const auto& item : items) {
            listed.push_back({item.path, item.device, item.inode, item.mode, item.size, item.changed.tv_sec,
                              item.changed.tv_nsec});
        }
        copies.push_back({{"bundle", key.first.string()}, {"id", key.second}, {"items", std::move(listed)}});
    }
    try {
        kestrin::JSONFileStore<nlohmann::json>(kept_->file, kept_->log.subsystem())
            .save({{"version", formatVersion}, {"copies", std::move(copies)}});
        changed_ = false;
    } catch (const std::system_error& error) {
        kept_->log.error("writing the sealed copies' records failed: {}", error.what());
    }
}

}  // namespace porvalis
