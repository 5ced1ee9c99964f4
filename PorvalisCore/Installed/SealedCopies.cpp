#include "PorvalisCore/Installed/SealedCopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <system_error>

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

SealedCopies::SealedCopies() : SealedCopies(&CodeCheck::holdsSeal, &CodeCheck::signsAs) {}

SealedCopies::SealedCopies(Check check, Check signature, Clock clock)
    : check_(std::move(check)), signature_(std::move(signature)), clock_(std::move(clock)) {}

std::optional<SealedCopies::Items> SealedCopies::items(const fs::path& bundle) {
    const auto item = [&](const fs::path& path, std::string relative) -> std::optional<Item> {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
        return Item{std::move(relative), status.st_dev,  status.st_ino,
                    status.st_mode,      status.st_size, status.st_ctim};
    };
    Items found;
    auto top = item(bundle, {});
    if (!top || !S_ISDIR(top->mode)) return std::nullopt;
    found.push_back(std::move(*top));
    std::error_code error;
    for (fs::recursive_directory_iterator it(bundle, error), end; it != end; it.increment(error)) {
        if (error) return std::nullopt;
        auto each = item(it->path(), it->path().lexically_relative(bundle).generic_string());
        if (!each) return std::nullopt;
        found.push_back(std::move(*each));
    }
    if (error) return std::nullopt;
    std::sort(found.begin() + 1, found.end(), [](const Item& a, const Item& b) { return a.path < b.path; });
    return found;
}

bool SealedCopies::holds(const fs::path& bundle, const std::string& id) {
    auto key = std::make_pair(bundle, id);
    bool known = false;
    {
        const std::scoped_lock guard(lock_);
        known = held_.contains(key);
    }
    // A copy never held yet has its signature checked before it is walked; one held before is
    // walked at once, as its signature was checked with the rest when it was last hashed.
    if (!known && !signature_(bundle, id)) return false;
    const auto listed = clock_();
    // Taken before the check: a change while it hashes makes the next look differ from this one.
    auto now = items(bundle);
    {
        const std::scoped_lock guard(lock_);
        const auto held = held_.find(key);
        if (now && held != held_.end() && held->second == *now) return true;
    }
    const bool sealed = check_(bundle, id);
    const bool settled = now && std::all_of(now->begin(), now->end(),
                                            [&](const Item& item) { return isBefore(item.changed, listed); });
    const std::scoped_lock guard(lock_);
    if (sealed && settled) {
        held_.insert_or_assign(std::move(key), std::move(*now));
    } else {
        held_.erase(key);
    }
    return sealed;
}

void SealedCopies::keepOnly(const std::set<std::pair<fs::path, std::string>>& found) {
    const std::scoped_lock guard(lock_);
    std::erase_if(held_, [&](const auto& record) { return !found.contains(record.first); });
}

}  // namespace porvalis
