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

bool isBefore(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::timespec SealedCopies::stampClock() {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

SealedCopies::SealedCopies(std::optional<Kept> kept)
    : SealedCopies(&CodeCheck::holdsSeal, &CodeCheck::signsAs, &stampClock, std::move(kept)) {}

SealedCopies::SealedCopies(Check check, Check signature, Clock clock, std::optional<Kept> kept)
    : check_(std::move(check)),
      signature_(std::move(signature)),
      clock_(std::move(clock)),
      kept_(std::move(kept)),
      loaded_(!kept_) {}

std::optional<SealedCopies::Items> SealedCopies::items(const fs::path& bundle) {
    std::mutex lock;
    Items found;
    const bool complete =
        platform::FolderWalk::walk(bundle, std::min(platform::usableCores(), 8), [&](const auto& items) {
            std::lock_guard guard(lock);
            for (const auto& [name, status, folder, entryAt] : items)
                found.push_back(
                    {name, status.st_dev, status.st_ino, status.st_mode, status.st_size, status.st_ctim});
            return true;
        });
    if (!complete) return std::nullopt;
    std::sort(found.begin() + 1, found.end(), [](const Item& a, const Item& b) { return a.path < b.path; });
    return found;
}

bool SealedCopies::holds(const fs::path& bundle, const std::string& id) {
    auto found = look(bundle, id);
    return found.answer ? *found.answer : hash(bundle, id, std::move(found));
}

std::optional<bool> SealedCopies::holdsWithin(const std::shared_ptr<SealedCopies>& seals,
                                              const platform::PlaceReader& reader, const fs::path& bundle,
                                              const std::string& id) {
    auto found = reader.read<Look>(platform::ReadKind::seal(id), bundle,
                                   [seals, bundle, id] { return seals->look(bundle, id); });
    if (!found) return std::nullopt;
    if (found->answer) return found->answer;
    const auto reading = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(found->bytes) / hashRate));
    return reader.read<bool>(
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
    if (!known && !signature_(bundle, id)) return {false, std::nullopt, {}, 0};
    Look found{std::nullopt, std::nullopt, clock_(), 0};
    // Taken before the check: a change while it hashes makes the next look differ from this one.
    found.items = items(bundle);
    {
        const std::scoped_lock guard(lock_);
        const auto held = held_.find(key);
        if (found.items && held != held_.end() && held->second == *found.items)
            return {true, std::nullopt, {}, 0};
    }
    if (found.items) {
        for (const auto& item : *found.items)
            if (S_ISREG(item.mode)) found.bytes += static_cast<std::uintmax_t>(item.size);
    }
    return found;
}

bool SealedCopies::hash(const fs::path& bundle, const std::string& id, Look look) {
    const bool sealed = check_(bundle, id);
    const bool settled =
        look.items && std::all_of(look.items->begin(), look.items->end(),
                                  [&](const Item& item) { return isBefore(item.changed, look.listed); });
    auto key = std::make_pair(bundle, id);
    const std::scoped_lock guard(lock_);
    if (sealed && settled) {
        held_.insert_or_assign(std::move(key), std::move(*look.items));
        changed_ = true;
    } else if (held_.erase(key) > 0) {
        changed_ = true;
    }
    return sealed;
}

void SealedCopies::keepOnly(const std::set<Key>& found) {
    const std::scoped_lock guard(lock_);
    loadLocked();
    if (std::erase_if(held_, [&](const auto& record) { return !found.contains(record.first); }) > 0)
        changed_ = true;
    if (changed_) saveLocked();
}

// Stored as [{"bundle", "id", "items": [[path, device, inode, mode, size, seconds, nanoseconds], …]}].
void SealedCopies::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    std::optional<nlohmann::json> stored;
    try {
        stored = kestrin::JSONFileStore<nlohmann::json>(kept_->file, kept_->log.subsystem()).load();
        if (!stored) return;
        for (const auto& entry : *stored) {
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
    auto stored = nlohmann::json::array();
    for (const auto& [key, items] : held_) {
        auto listed = nlohmann::json::array();
        for (const auto& item : items) {
            listed.push_back({item.path, item.device, item.inode, item.mode, item.size, item.changed.tv_sec,
                              item.changed.tv_nsec});
        }
        stored.push_back({{"bundle", key.first.string()}, {"id", key.second}, {"items", std::move(listed)}});
    }
    try {
        kestrin::JSONFileStore<nlohmann::json>(kept_->file, kept_->log.subsystem()).save(stored);
        changed_ = false;
    } catch (const std::system_error& error) {
        kept_->log.error("writing the sealed copies' records failed: {}", error.what());
    }
}

}  // namespace porvalis
