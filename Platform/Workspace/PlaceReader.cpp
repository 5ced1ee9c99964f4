#include "Platform/Workspace/PlaceReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Workspace/BundleJudgement.h"
#include "Platform/Workspace/ReadKind.h"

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

// A place by its name alone: `.`, `..` where the text allows, repeated and trailing slashes taken out,
// so that names leading to one folder that way share its reads and its mark.
fs::path named(const fs::path& place) {
    auto name = place.lexically_normal();
    if (!name.has_filename() && name.has_relative_path()) name = name.parent_path();
    return name;
}

// Whether `place` is `folder` or lies below it, by their names: nothing is read to tell.
bool within(const fs::path& place, const fs::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), place.begin(), place.end());
    return end == folder.end();
}

std::atomic<std::thread::id> forbidden;
// Read only on the forbidden thread, which alone sets it.
std::function<void(const std::string&)> forbiddenReadTold;

// A wait for the read `key` names, on the forbidden thread, ends the program in a debug build, or
// fails the test that set onForbiddenRead.
void refuseOnForbiddenThread([[maybe_unused]] const std::string& key) {
#ifndef NDEBUG
    if (std::this_thread::get_id() != forbidden.load()) return;
    const auto newline = key.find('\n');
    const auto message = "The window's thread waited for a read of " + key.substr(newline + 1) + " (" +
                         key.substr(0, newline) + "): it must never wait on a place.";
    if (!forbiddenReadTold) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
    forbiddenReadTold(message);
#endif
}

}  // namespace

// The reads, the places marked as not answering and what their links were found to lead to, and who
// wants to know when a marked place answers again.
struct PlaceReader::State {
    using Told = std::function<void(const fs::path&)>;
    struct Mark {
        std::set<std::string> keys;  // the reads that went past their bound there
        unsigned long long number = 0;
    };

    State(std::chrono::steady_clock::duration wait, std::chrono::steady_clock::duration probeAfter,
          std::function<void(const fs::path&)> probe)
        : reads(wait), probeAfter(probeAfter), probe(std::move(probe)) {}

    const BoundedWait<std::any> reads;
    const std::chrono::steady_clock::duration probeAfter;
    const std::function<void(const fs::path&)> probe;
    std::mutex mutex;
    std::condition_variable lifted;
    std::map<fs::path, Mark> marks;
    std::map<fs::path, fs::path> leadsTo;
    unsigned long long marked = 0;
    std::vector<std::weak_ptr<const Told>> listeners;

    // Where the name leads, as far as a read found out; the name itself when none did. Locked.
    fs::path reached(const fs::path& name) const {
        for (auto folder = name;; folder = folder.parent_path()) {
            if (const auto found = leadsTo.find(folder); found != leadsTo.end())
                return folder == name ? found->second : found->second / name.lexically_relative(folder);
            if (!folder.has_relative_path()) return name;
        }
    }
    // Whether the place or a folder above it is marked. Locked.
    bool underMark(const fs::path& place) const {
        for (auto folder = place;; folder = folder.parent_path()) {
            if (marks.contains(folder)) return true;
            if (!folder.has_relative_path()) return false;
        }
    }

    bool answers(const fs::path& name) {
        const std::scoped_lock lock(mutex);
        return !underMark(name) && !underMark(reached(name));
    }

    void leads(const fs::path& name, const fs::path& resolved) {
        const std::scoped_lock lock(mutex);
        if (resolved.empty() || resolved == name) {
            leadsTo.erase(name);
        } else {
            leadsTo.insert_or_assign(name, named(resolved));
        }
    }

    // The read of `key` waited past its bound: what it reached does not answer.
    static void late(const std::shared_ptr<State>& self, const std::string& key, const fs::path& name) {
        const std::scoped_lock lock(self->mutex);
        const auto place = self->reached(name);
        auto [mark, made] = self->marks.try_emplace(place);
        mark->second.keys.insert(key);
        if (!made) return;
        mark->second.number = ++self->marked;
        // Without a probe, the mark lifts when a read of the place ends.
        if (!self->probe) return;
        try {
            std::thread([self, place, number = mark->second.number] {
                {
                    std::unique_lock wait(self->mutex);
                    if (self->lifted.wait_for(wait, self->probeAfter,
                                              [&] { return !self->holds(place, number); }))
                        return;
                }
                self->probe(place);
                self->lift(place, number);
            }).detach();
        } catch (const std::system_error&) {
            // No probe: the mark lifts when a read of the place ends.
        }
    }

    bool holds(const fs::path& place, unsigned long long number) const {
        const auto found = marks.find(place);
        return found != marks.end() && (number == 0 || found->second.number == number);
    }

    // A read of the name ended, or with `number` that mark's probe answered: the place answers.
    void lift(const fs::path& name, unsigned long long number = 0) {
        std::vector<std::shared_ptr<const Told>> told;
        fs::path place;
        {
            const std::scoped_lock lock(mutex);
            place = number == 0 ? reached(name) : name;
            if (number == 0 && !holds(place, 0)) place = name;
            if (!holds(place, number)) return;
            // Reads that still hang there run on, but the next read starts afresh.
            for (const auto& key : marks.at(place).keys) reads.forget(key);
            marks.erase(place);
            lifted.notify_all();
            std::erase_if(listeners, [&](const auto& listener) {
                auto kept = listener.lock();
                if (kept) told.push_back(std::move(kept));
                return !kept;
            });
        }
        for (const auto& each : told) (*each)(place);
    }
};

PlaceReader::Access PlaceReader::disk(std::function<void(const fs::path& bundle)> judging) {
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
            [judging = std::move(judging)](const fs::path& bundle) { return judgeBundle(bundle, judging); },
            [](const fs::path& place) {
                struct stat status {};
                ::stat(place.c_str(), &status);
            }};
}

PlaceReader::PlaceReader(Access access, std::chrono::steady_clock::duration wait,
                         std::chrono::steady_clock::duration probe)
    : access_(std::move(access)), state_(std::make_shared<State>(wait, probe, access_.probe)) {}

const PlaceReader& PlaceReader::live() {
    static const auto& reader = *new PlaceReader(disk(), liveWait);
    return reader;
}

PlaceReader::Pending<std::vector<fs::path>> PlaceReader::startListing(const fs::path& folder) const {
    return start<std::vector<fs::path>>(ReadKind::listing, folder, [list = access_.list, folder] {
        auto items = list(folder);
        // Items of one folder: their names decide, compared as text (the user's Downloads may hold
        // many thousands).
        std::sort(items.begin(), items.end(),
                  [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        return items;
    });
}

PlaceReader::Pending<std::optional<Bundle>> PlaceReader::startOpening(const fs::path& bundle) const {
    return start<std::optional<Bundle>>(ReadKind::bundle, bundle,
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
    return read<Standing>(ReadKind::standing, place,
                          [stand = access_.stand, place, state = std::weak_ptr(state_)] {
                              auto standing = stand(place);
                              if (const auto kept = state.lock())
                                  kept->leads(named(place), standing.resolved);
                              return standing;
                          });
}

PlaceReader::Pending<PlaceReader::Judgement> PlaceReader::startJudging(const fs::path& bundle) const {
    return start<Judgement>(ReadKind::judgement, bundle,
                            [judge = access_.judge, bundle, state = std::weak_ptr(state_)] {
                                auto judgement = judge(bundle);
                                if (const auto kept = state.lock())
                                    kept->leads(named(bundle), judgement.resolved);
                                return judgement;
                            });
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
    return state_->answers(named(place));
}

std::shared_ptr<const void> PlaceReader::whenAnswering(std::function<void(const fs::path&)> told) const {
    auto kept = std::make_shared<const State::Told>(std::move(told));
    const std::scoped_lock lock(state_->mutex);
    state_->listeners.push_back(kept);
    return kept;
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

bool PlaceReader::Started::wait(std::stop_token stop) const {
    refuseOnForbiddenThread(key_);
    return !pending_ || pending_->wait(std::move(stop));
}

std::optional<std::any> PlaceReader::Started::get() const {
    refuseOnForbiddenThread(key_);
    if (!pending_) return std::nullopt;
    auto result = pending_->get();
    if (!result && pending_->overran()) State::late(state_, key_, place_);
    return result;
}

PlaceReader::Started PlaceReader::begin(std::string_view kind, const fs::path& place,
                                        std::function<std::any()> work,
                                        std::optional<std::chrono::steady_clock::duration> bound) const {
    Started started;
    started.state_ = state_;
    started.place_ = named(place);
    started.key_ = std::string(kind) + '\n' + started.place_.native();
    if (!state_->answers(started.place_)) return started;
    // The read holds the state only while it runs: this object may be gone before it ends.
    auto reading = [state = std::weak_ptr(state_), name = started.place_, work = std::move(work)] {
        struct End {
            const std::weak_ptr<State>& state;
            const fs::path& name;
            ~End() {
                if (const auto kept = state.lock()) kept->lift(name);
            }
        } end{state, name};
        return work();
    };
    // Reads of one folder's items share its threads.
    started.pending_.emplace(
        state_->reads.start(started.key_, started.place_.parent_path().native(), std::move(reading), bound));
    return started;
}

}  // namespace platform
