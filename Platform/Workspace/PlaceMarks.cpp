#include "Platform/Workspace/PlaceMarks.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

bool PlaceMarks::answers(const fs::path& name) const {
    const std::scoped_lock lock(mutex_);
    return !underMark(name);
}

bool PlaceMarks::refuses(const fs::path& name, const std::string& key) const {
    const std::scoped_lock lock(mutex_);
    if (underMark(name)) return true;
    // A place a read of another kind still hangs in takes no second thread.
    const auto found = stuck_.find(name);
    return found != stuck_.end() &&
           std::ranges::any_of(found->second, [&](const auto& each) { return each != key; });
}

void PlaceMarks::started(const std::string& key) {
    const std::scoped_lock lock(mutex_);
    running_.try_emplace(key);
}

void PlaceMarks::held(const std::string& key, const fs::path& name, const FileIdentity& identity) {
    const std::scoped_lock lock(mutex_);
    running_.insert_or_assign(key, identity);
    // Names no longer read do not pile up: each is held again by its next read.
    if (heldAt_.size() >= heldNames && !heldAt_.contains(name))
        std::erase_if(heldAt_, [&](const auto& each) { return !marks_.contains(Spot(each.second)); });
    heldAt_.insert_or_assign(name, identity);
}

void PlaceMarks::late(const std::string& key, const fs::path& name) {
    const std::scoped_lock lock(mutex_);
    const auto read = running_.find(key);
    if (read == running_.end()) return;
    stuck_[name].insert(key);
    const auto spot = read->second ? Spot(*read->second) : Spot(name);
    auto [mark, made] = marks_.try_emplace(spot);
    mark->second.keys.insert(key);
    if (made) mark->second.name = name;
}

void PlaceMarks::ended(const std::string& key, const fs::path& name) {
    std::vector<Spot> spots{name};
    {
        const std::scoped_lock lock(mutex_);
        if (const auto read = running_.find(key); read != running_.end()) {
            if (read->second) spots.emplace_back(*read->second);
            running_.erase(read);
        }
        if (const auto found = stuck_.find(name); found != stuck_.end()) {
            found->second.erase(key);
            if (found->second.empty()) stuck_.erase(found);
        }
    }
    lift(spots);
}

std::shared_ptr<const void> PlaceMarks::whenAnswering(Told told) {
    auto kept = std::make_shared<const Told>(std::move(told));
    const std::scoped_lock lock(mutex_);
    listeners_.push_back(kept);
    return kept;
}

// Locked.
bool PlaceMarks::underMark(const fs::path& name) const {
    for (auto folder = name;; folder = folder.parent_path()) {
        if (marks_.contains(Spot(folder))) return true;
        if (const auto held = heldAt_.find(folder);
            held != heldAt_.end() && marks_.contains(Spot(held->second)))
            return true;
        if (!folder.has_relative_path()) return false;
    }
}

void PlaceMarks::lift(const std::vector<Spot>& spots) {
    std::vector<std::shared_ptr<const Told>> told;
    std::vector<fs::path> places;
    {
        const std::scoped_lock lock(mutex_);
        for (const auto& spot : spots) {
            const auto found = marks_.find(spot);
            if (found == marks_.end()) continue;
            places.push_back(found->second.name);
            marks_.erase(found);
        }
        if (places.empty()) return;
        std::erase_if(listeners_, [&](const auto& listener) {
            auto kept = listener.lock();
            if (kept) told.push_back(std::move(kept));
            return !kept;
        });
    }
    for (const auto& place : places) {
        for (const auto& each : told) (*each)(place);
    }
}

}  // namespace platform
