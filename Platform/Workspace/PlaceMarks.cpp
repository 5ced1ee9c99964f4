#include "Platform/Workspace/PlaceMarks.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

bool PlaceMarks::answers(const fs::path& name) const {
    const std::scoped_lock lock(mutex_);
    return silencing(name) == nullptr;
}

std::optional<fs::path> PlaceMarks::silentAt(const fs::path& name) const {
    const std::scoped_lock lock(mutex_);
    if (const auto* mark = silencing(name)) return *mark;
    return std::nullopt;
}

bool PlaceMarks::marked(const fs::path& name) const {
    const std::scoped_lock lock(mutex_);
    return markOver(name) != nullptr;
}

std::string PlaceMarks::runKey(const std::string& key) const {
    const std::scoped_lock lock(mutex_);
    const auto found = overran_.find(key);
    return found == overran_.end() ? key : found->second.next;
}

void PlaceMarks::started(const std::string& read, const std::string& key, const fs::path& name) {
    const std::scoped_lock lock(mutex_);
    running_.insert_or_assign(read, Read{key, name, std::nullopt, std::nullopt});
}

bool PlaceMarks::reached(const std::string& read, const fs::path& place) {
    const std::scoped_lock lock(mutex_);
    const auto found = running_.find(read);
    const bool silent = markOver(place, found == running_.end() ? "" : read) != nullptr;
    if (found == running_.end()) return !silent;
    if (!silent) {
        found->second.at = place;
        // A read that went past its bound and moves on was not stuck where it was: its mark follows
        // it, quietly (the place it left was never found not to answer, only slow on a busy machine).
        if (auto& marked = found->second.marked; marked && *marked != place) {
            if (const auto mark = marks_.find(*marked); mark != marks_.end()) {
                mark->second.erase(read);
                if (mark->second.empty()) marks_.erase(mark);
            }
            marks_[place].insert(read);
            marked = place;
        }
    }
    // Where the name led, into a mark too: the name is silent with it until a read leads elsewhere.
    const auto& name = found->second.name;
    // Names no longer read do not pile up: each is led again by its next read.
    if (ledTo_.size() >= heldNames && !ledTo_.contains(name))
        std::erase_if(ledTo_, [&](const auto& each) { return markOver(each.second) == nullptr; });
    ledTo_.insert_or_assign(name, place);
    return !silent;
}

void PlaceMarks::late(const std::string& read) {
    const std::scoped_lock lock(mutex_);
    const auto found = running_.find(read);
    if (found == running_.end() || found->second.marked) return;
    auto& overrun = found->second;
    overrun.marked = overrun.at.value_or(overrun.name);
    marks_[*overrun.marked].insert(read);
    auto& key = overran_[overrun.key];
    ++key.running;
    key.next = overrun.key + '\n' + std::to_string(++runs_);
}

void PlaceMarks::ended(const std::string& read) {
    std::vector<std::shared_ptr<const Told>> told;
    std::vector<fs::path> places;
    {
        const std::scoped_lock lock(mutex_);
        const auto found = running_.find(read);
        if (found == running_.end()) return;
        const auto ending = std::move(found->second);
        running_.erase(found);
        if (!ending.marked) return;
        if (const auto key = overran_.find(ending.key); key != overran_.end() && --key->second.running == 0)
            overran_.erase(key);
        const auto mark = marks_.find(*ending.marked);
        if (mark == marks_.end()) return;
        mark->second.erase(read);
        if (!mark->second.empty()) return;
        places.push_back(mark->first);
        marks_.erase(mark);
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

std::shared_ptr<const void> PlaceMarks::whenAnswering(Told told) {
    auto kept = std::make_shared<const Told>(std::move(told));
    const std::scoped_lock lock(mutex_);
    listeners_.push_back(kept);
    return kept;
}

// The mark on `place` or a folder above it, by name, but one that `own` alone holds. Locked.
const fs::path* PlaceMarks::markOver(const fs::path& place, const std::string& own) const {
    for (auto folder = place;; folder = folder.parent_path()) {
        if (const auto mark = marks_.find(folder);
            mark != marks_.end() && !(mark->second.size() == 1 && mark->second.contains(own)))
            return &mark->first;
        if (!folder.has_relative_path()) return nullptr;
    }
}

// The mark on `name` or a folder above it, by name or where its last read led. Locked.
const fs::path* PlaceMarks::silencing(const fs::path& name) const {
    if (const auto* mark = markOver(name)) return mark;
    for (auto folder = name;; folder = folder.parent_path()) {
        if (const auto led = ledTo_.find(folder); led != ledTo_.end()) {
            if (const auto* mark = markOver(led->second)) return mark;
        }
        if (!folder.has_relative_path()) return nullptr;
    }
}

}  // namespace platform
