#include "PorvalisCore/Installed/RefusedCopies.h"

#include <system_error>
#include <utility>

#include "KestrinKit/Storage/JSONFileStore.h"

namespace porvalis {

RefusedCopies::RefusedCopies(std::filesystem::path file, Earlier earlier, platform::Logger log)
    : file_(std::move(file)), earlier_(std::move(earlier)), log_(std::move(log)) {}

bool RefusedCopies::contains(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    loadLocked();
    return copies_.contains(copy);
}

void RefusedCopies::remember(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    loadLocked();
    if (copies_.insert(copy).second) saveLocked();
}

void RefusedCopies::forget(const CopyIdentity& copy) {
    const std::scoped_lock lock(mutex_);
    loadLocked();
    if (copies_.erase(copy) > 0) saveLocked();
}

void RefusedCopies::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    const kestrin::JSONFileStore<nlohmann::json> store(file_, log_.subsystem());
    const auto take = [&](nlohmann::json entry) {
        if (const auto copy = CopyIdentity::read(entry)) {
            copies_.insert(*copy);
        } else {
            log_.error("a refused copy could not be read; kept as it is: {}", entry.dump());
            unread_.push_back(std::move(entry));
        }
    };
    if (auto stored = store.load()) {
        if (stored->is_array()) {
            for (auto& entry : *stored) take(std::move(entry));
        } else {
            take(std::move(*stored));
        }
    }
    std::optional<nlohmann::json> earlier;
    try {
        earlier = earlier_.read ? earlier_.read() : std::nullopt;
    } catch (const std::system_error& error) {
        log_.error("reading the refused copies of the settings failed: {}", error.what());
    }
    if (!earlier) return;
    // A copy refused by an earlier version stays refused: its bundle folder is the copy.
    if (earlier->is_array()) {
        for (auto& entry : *earlier) {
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
    if (!saveLocked()) return;
    try {
        earlier_.drop();
    } catch (const std::system_error& error) {
        log_.error("dropping the refused copies from the settings failed: {}", error.what());
    }
}

bool RefusedCopies::saveLocked() {
    auto stored = nlohmann::json::array();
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
