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
#include "Platform/Files/XdgFolders.h"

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
// Read only on the forbidden thread, which alone sets it.
std::function<void(const std::string&)> forbiddenReadTold;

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

PlaceReader::Pending<std::vector<fs::path>> PlaceReader::startListing(const fs::path& folder) const {
    return start<std::vector<fs::path>>("list", folder, [list = access_.list, folder] {
        auto items = list(folder);
        // Items of one folder: their names decide, compared as text (the user's Downloads may hold
        // many thousands).
        std::sort(items.begin(), items.end(),
                  [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        return items;
    });
}

PlaceReader::Pending<std::optional<Bundle>> PlaceReader::startOpening(const fs::path& bundle) const {
    return start<std::optional<Bundle>>("open", bundle,
                                        [open = access_.open, bundle] { return open(bundle); });
}

std::vector<fs::path> PlaceReader::list(const fs::path& folder, Unanswered* unanswered) const {
    return answered(startListing(folder).get(), folder, unanswered);
}

std::vector<std::vector<fs::path>> PlaceReader::list(const std::vector<fs::path>& folders,
                                                     Unanswered* unanswered) const {
    std::vector<Pending<std::vector<fs::path>>> started;
    for (const auto& folder : folders) started.push_back(startListing(folder));
    std::vector<std::vector<fs::path>> listings;
    for (std::size_t i = 0; i < folders.size(); ++i)
        listings.push_back(answered(started[i].get(), folders[i], unanswered));
    return listings;
}

std::optional<Bundle> PlaceReader::open(const fs::path& bundle, Unanswered* unanswered) const {
    return answered(startOpening(bundle).get(), bundle, unanswered);
}

std::vector<std::optional<Bundle>> PlaceReader::open(const std::vector<fs::path>& bundles,
                                                     Unanswered* unanswered) const {
    std::vector<Pending<std::optional<Bundle>>> started;
    for (const auto& bundle : bundles) started.push_back(startOpening(bundle));
    std::vector<std::optional<Bundle>> opened;
    for (std::size_t i = 0; i < bundles.size(); ++i)
        opened.push_back(answered(started[i].get(), bundles[i], unanswered));
    return opened;
}

std::optional<PlaceReader::Standing> PlaceReader::stand(const fs::path& place) const {
    return read<Standing>("stand", place, [stand = access_.stand, place] { return stand(place); });
}

PlaceReader::Pending<PlaceReader::Judgement> PlaceReader::startJudging(const fs::path& bundle) const {
    return start<Judgement>("judge", bundle, [judge = access_.judge, bundle] { return judge(bundle); });
}

std::optional<PlaceReader::Judgement> PlaceReader::judge(const fs::path& bundle) const {
    return startJudging(bundle).get();
}

std::vector<std::optional<PlaceReader::Judgement>> PlaceReader::judge(
    const std::vector<fs::path>& bundles) const {
    std::vector<Pending<Judgement>> started;
    for (const auto& bundle : bundles) started.push_back(startJudging(bundle));
    std::vector<std::optional<Judgement>> judged;
    for (const auto& each : started) judged.push_back(each.get());
    return judged;
}

bool PlaceReader::answers(const fs::path& place) const {
    return silence_->answers(place);
}

void PlaceReader::forbidThread(std::thread::id thread) {
    forbidden = thread;
}

std::thread::id PlaceReader::forbiddenThread() {
    return forbidden.load();
}

void PlaceReader::onForbiddenRead(std::function<void(const std::string& message)> told) {
    forbiddenReadTold = std::move(told);
}

bool PlaceReader::isOwn(const fs::path& place) {
    const auto named = place.lexically_normal();
    const auto& running = Bundle::main();
    std::vector<fs::path> own{running.path() / "Contents" / "Resources"};
    try {
        const auto cache = xdgCacheHome();
        own.insert(own.end(), {xdgConfigHome(), xdgDataHome(), cache / "Kestrin"});
        if (const auto id = running.identifier(); id && !id->empty()) own.push_back(cache / *id);
    } catch (const std::system_error&) {
        // No home folder: the bundle's resources remain.
    }
    return std::ranges::any_of(own, [&](const fs::path& folder) { return within(named, folder); });
}

std::optional<std::any> PlaceReader::Started::get() const {
#ifndef NDEBUG
    if (std::this_thread::get_id() == forbidden.load()) {
        const auto newline = key_.find('\n');
        const auto message = "The window's thread waited for a read of " + key_.substr(newline + 1) + " (" +
                             key_.substr(0, newline) + "): it must never wait on a place.";
        if (!forbiddenReadTold) {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::abort();
        }
        forbiddenReadTold(message);
    }
#endif
    if (!pending_) return std::nullopt;
    auto result = pending_->get();
    if (!result) silence_->late(key_);
    return result;
}

PlaceReader::Started PlaceReader::begin(std::string_view kind, const fs::path& place,
                                        std::function<std::any()> work) const {
    Started started;
    started.silence_ = silence_;
    started.key_ = std::string(kind) + '\n' + place.native();
    if (!silence_->answers(place)) return started;
    // The thread holds the silence, not this object, which may be gone before it ends.
    auto reading = [silence = silence_, key = started.key_, place, work = std::move(work)] {
        silence->begin(key, place);
        struct End {
            Silence& silence;
            const std::string& key;
            ~End() { silence.end(key); }
        } end{*silence, key};
        return work();
    };
    started.pending_.emplace(reads_.start(started.key_, std::move(reading)));
    return started;
}

}  // namespace platform
