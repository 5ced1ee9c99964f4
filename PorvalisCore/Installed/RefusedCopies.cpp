/*
 * Keeps a lasting set of refused folder identities and answers from it whether a judged bundle may
 * count. The set is loaded on first use: contains, remember and forget each call loadLocked under
 * the mutex, which merges the file, the older entries from the settings and what was remembered
 * meanwhile. Changes are written only once that load has succeeded, so a file that could not be
 * read is not replaced.
 */
#include "PorvalisCore/Installed/RefusedCopies.h"

#include <system_error>
#include <utility>

#include "KestrinKit/Storage/JSONFileStore.h"

namespace porvalis {

RefusedCopies::RefusedCopies(std::filesystem::path file, Earlier earlier, platform::Logger log)
    : file_(std::move(file)), earlier_(std::move(earlier)), log_(std::move(log)) {}

// Takes no lock itself: remember and contains each lock the mutex, which is not recursive, so
// holding it here would deadlock.
std::optional<RefusedCopies::Refusal> RefusedCopies::judge(
    const platform::PlaceReader::Judgement& judgement) {
    const auto copy = judgement.folder ? std::optional(CopyIdentity{*judgement.folder}) : std::nullopt;
    if (judgement.othersCanChangeNow) {
        if (copy && judgement.userOrRootFolder) remember(*copy);
        return Refusal::othersCanChange;
    }
    if (copy && contains(*copy)) return Refusal::othersCouldChange;
    return std::nullopt;
}

bool RefusedCopies::contains(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    loadLocked();
    return copies_.contains(copy);
}

void RefusedCopies::remember(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    const bool loaded = loadLocked();
    // Without a loaded file the copy stays in memory only; the load that later succeeds finds the
    // set not empty and writes it out.
    if (copies_.insert(copy).second && loaded) saveLocked();
}

void RefusedCopies::forget(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    const bool loaded = loadLocked();
    if (copies_.erase(copy) > 0 && loaded) saveLocked();
}

bool RefusedCopies::loadLocked() {
    if (loaded_) return true;
    const kestrin::JSONFileStore<nlohmann::json> store(file_, log_.subsystem());
    std::optional<nlohmann::json> stored;
    try {
        stored = store.loadExisting();
    } catch (const std::system_error& error) {
        log_.error(
            "the refused copies could not be read; the file is kept as it is and read again at the "
            "next look: {}",
            error.what());
        return false;
    }
    // Set before the merge, so that a failed write below does not lead to a second merge, which
    // would append the unreadable entries to `unread_` again.
    loaded_ = true;
    // Copies remembered while the file could not be read join what it holds.
    const bool rememberedMeanwhile = !copies_.empty();
    const auto take = [&](nlohmann::json entry) {
        if (const auto copy = CopyIdentity::read(entry)) {
            copies_.insert(*copy);
        } else {
            log_.error("a refused copy could not be read; kept as it is: {}", entry.dump());
            unread_.push_back(std::move(entry));
        }
    };
    if (stored) {
        if (stored->is_array()) {
            for (auto& entry : *stored) take(std::move(entry));
        } else {
            // A file that holds a single value instead of an array is taken as one entry, and the
            // next save puts it inside an array.
            take(std::move(*stored));
        }
    }
    std::optional<nlohmann::json> earlier;
    try {
        earlier = earlier_.read ? earlier_.read() : std::nullopt;
    } catch (const std::system_error& error) {
        log_.error("reading the refused copies of the settings failed: {}", error.what());
    }
    if (!earlier) {
        if (rememberedMeanwhile) saveLocked();
        return true;
    }
    // A copy refused by an earlier version stays refused: its bundle folder is the copy.
    if (earlier->is_array()) {
        for (auto& entry : *earlier) {
            // Only the folder identity under "bundle" is taken over. An entry without a readable
            // one goes through `take`, which tries it as a bare identity and otherwise keeps it
            // unread.
            const auto copy = entry.is_object() && entry.contains("bundle")
                                  ? CopyIdentity::read(entry.at("bundle"))
                                  : std::nullopt;
            if (copy) {
                copies_.insert(*copy);
            } else {
                take(std::move(entry));
            }
        }
    } else {
        take(std::move(*earlier));
    }
    // The settings give up their entries only after the file holds them; when the write fails they
    // stay there for a later run to read.
    if (!saveLocked()) return true;
    try {
        earlier_.drop();
    } catch (const std::system_error& error) {
        log_.error("dropping the refused copies from the settings failed: {}", error.what());
    }
    return true;
}

bool RefusedCopies::saveLocked() {
    auto stored = nlohmann::json::array();
    // The file is replaced whole, so unreadable entries must be written back too: one of them and
    // two copies make an array of three.
    for (const auto& entry : unread_) stored.push_back(entry);
    for (const auto& copy : copies_) stored.push_back(copy.stored());
    try {
        kestrin::JSONFileStore<nlohmann::json>(file_, log_.subsystem()).save(stored);
        return true;
    } catch (const std::system_error& error) {
        log_.error("writing the refused copies failed: {}", error.what());
        return false;
    }
}

}  // namespace porvalis
