#include "Platform/Workspace/PlaceReader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The value when the read answered; else none, and the place is noted.
template <typename Result>
Result answered(std::optional<Result> result, const fs::path& place, PlaceReader::Unanswered* unanswered) {
    if (result) return std::move(*result);
    if (unanswered) unanswered->insert(place);
    return Result{};
}

// Whether `place` is `folder` or lies below it, by their names: nothing is read to tell.
bool within(const fs::path& place, const fs::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), place.begin(), place.end());
    return end == folder.end();
}

std::atomic<std::thread::id> forbidden;

}  // namespace

// The reads under way, by key, and whether each has waited past its bound: its place does not answer
// until it ends.
struct PlaceReader::Silence {
    struct Read {
        fs::path place;
        bool late = false;
    };
    mutable std::mutex mutex;
    std::map<std::string, Read> reads;

    void begin(const std::string& key, const fs::path& place) {
        const std::scoped_lock lock(mutex);
        reads.insert_or_assign(key, Read{place});
    }
    void end(const std::string& key) {
        const std::scoped_lock lock(mutex);
        reads.erase(key);
    }
    void late(const std::string& key) {
        const std::scoped_lock lock(mutex);
        if (auto found = reads.find(key); found != reads.end()) found->second.late = true;
    }
    bool answers(const fs::path& place) const {
        const std::scoped_lock lock(mutex);
        return std::ranges::none_of(
            reads, [&](const auto& read) { return read.second.late && within(place, read.second.place); });
    }
};

PlaceReader::Access PlaceReader::disk() {
    return {[](const fs::path& folder) {
                std::vector<fs::path> items;
                std::error_code error;
                for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                    items.push_back(it->path());
                return items;
            },
            &Bundle::open,
            [](const fs::path& place) {
                return Standing{resolvedPath(place), othersCanChange(place, Horizon::now).has_value(),
                                othersCanChange(place, Horizon::later).has_value()};
            },
            [](const fs::path& bundle) {
                Judgement judgement{resolvedPath(bundle)};
                judgement.removableOrReadOnly = Volume::isRemovableMount(judgement.resolved) ||
                                                Volume::isReadOnly(judgement.resolved).value_or(false);
                if (!judgement.removableOrReadOnly)
                    judgement.othersCanChangeNow =
                        othersCanChangeBundle(judgement.resolved, Horizon::now).has_value();
                return judgement;
            }};
}

PlaceReader::PlaceReader(Access access, std::chrono::steady_clock::duration wait)
    : access_(std::move(access)), reads_(wait), silence_(std::make_shared<Silence>()) {}

const PlaceReader& PlaceReader::live() {
    static const auto& reader = *new PlaceReader(disk(), liveWait);
    return reader;
}

std::vector<fs::path> PlaceReader::list(const fs::path& folder, Unanswered* unanswered) const {
    auto listing = [list = access_.list, folder] {
        auto items = list(folder);
        // Items of one folder: their names decide, compared as text (the user's Downloads may hold
        // many thousands).
        std::sort(items.begin(), items.end(),
                  [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        return items;
    };
    return answered(read<std::vector<fs::path>>("list", folder, std::move(listing)), folder, unanswered);
}

std::optional<Bundle> PlaceReader::open(const fs::path& bundle, Unanswered* unanswered) const {
    return answered(
        read<std::optional<Bundle>>("open", bundle, [open = access_.open, bundle] { return open(bundle); }),
        bundle, unanswered);
}

std::optional<PlaceReader::Standing> PlaceReader::stand(const fs::path& place) const {
    return read<Standing>("stand", place, [stand = access_.stand, place] { return stand(place); });
}

std::optional<PlaceReader::Judgement> PlaceReader::judge(const fs::path& bundle) const {
    return read<Judgement>("judge", bundle, [judge = access_.judge, bundle] { return judge(bundle); });
}

bool PlaceReader::answers(const fs::path& place) const {
    return silence_->answers(place);
}

void PlaceReader::forbidThread(std::thread::id thread) {
    forbidden = thread;
}

std::optional<std::any> PlaceReader::run(std::string_view kind, const fs::path& place,
                                         std::function<std::any()> work) const {
#ifndef NDEBUG
    if (std::this_thread::get_id() == forbidden.load()) {
        std::fprintf(stderr, "The window's thread asked to read %s (%.*s): it must never wait on a place.\n",
                     place.c_str(), static_cast<int>(kind.size()), kind.data());
        std::abort();
    }
#endif
    if (!silence_->answers(place)) return std::nullopt;
    auto key = std::string(kind) + '\n' + place.native();
    // The thread holds the silence, not this object, which may be gone before it ends.
    auto reading = [silence = silence_, key, place, work = std::move(work)] {
        silence->begin(key, place);
        struct End {
            Silence& silence;
            const std::string& key;
            ~End() { silence.end(key); }
        } end{*silence, key};
        return work();
    };
    auto result = reads_.run(key, std::move(reading));
    if (!result) silence_->late(key);
    return result;
}

}  // namespace platform
