#include "Platform/Workspace/PlaceReader.h"

#include <fcntl.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Executors/HelperThreads.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Workspace/AnswerTimer.h"
#include "Platform/Workspace/BundleJudgement.h"
#include "Platform/Workspace/PlaceMarks.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/SteppedPath.h"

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

// The place the read under way on this thread reached (SteppedPath), which the disk's own reads
// hold: what they read is what a mark of theirs names.
thread_local std::optional<fs::path> reachedHere;

// The place the read under way reached (else `name`), held open (O_PATH). Not valid when the place
// cannot be opened.
FileDescriptor hold(const fs::path& name) {
    const auto& place = reachedHere ? *reachedHere : name;
    return FileDescriptor(::open(place.c_str(), O_PATH | O_CLOEXEC), place);
}

// A name for what `held` holds, whatever its own name leads to by now.
fs::path through(const FileDescriptor& held) {
    return fs::path("/proc/self/fd") / std::to_string(held.get());
}

std::atomic<std::thread::id> forbidden;
// Read only on the forbidden thread, which alone sets it.
std::function<void(const std::string&)> forbiddenReadTold;

// A wait for the read `key` names, on the forbidden thread, in every build: it fails the test that
// set onForbiddenRead, or is said on standard error; then it ends the program in a debug build, and
// goes on in a release build, which a user runs, where one slow copy must not end the hub.
void refuseOnForbiddenThread(const std::string& key) {
    if (std::this_thread::get_id() != forbidden.load()) return;
    const auto newline = key.find('\n');
    const auto message = "The window's thread waited for a read of " + key.substr(newline + 1) + " (" +
                         key.substr(0, newline) + "): it must never wait on a place.";
    if (forbiddenReadTold) {
        forbiddenReadTold(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace

// The reads, the places that do not answer (PlaceMarks) and the answers to tell once their reads
// pass their bound (AnswerTimer).
struct PlaceReader::State {
    using Answered = std::function<void(std::optional<std::any>, std::exception_ptr)>;

    // An answer asked for with then, told once by whichever comes first: the read's end, on its
    // thread, or its bound, on the timer's; handed to the teller either way.
    class Answer : public AnswerTimer::Answer {
    public:
        Answer(const std::shared_ptr<State>& state, BoundedWait<std::any>::Pending pending, std::string read,
               Executor onto, Answered answer)
            : owner_(*state),
              state_(state),
              pending_(std::move(pending)),
              read_(std::move(read)),
              onto_(std::move(onto)),
              answer_(std::move(answer)) {}

        std::optional<AnswerTimer::Clock::time_point> due() const override { return pending_.due(); }
        bool told() const override { return given_; }
        // The bound passed, on the timer's thread, which the state outlives (it joins it): the place
        // is marked as get marks it. The state is not locked here: its last owner would end its
        // own thread.
        void passed() override { settle(&owner_); }
        // The read ended, on its thread.
        void ended() { settle(nullptr); }

        // Handed to the teller: `through`'s when given (the timer's, never its last owner), else
        // the state's while it lasts; once it is gone, told on this thread.
        void give(std::optional<std::any> result, std::exception_ptr failure, State* through = nullptr) {
            if (given_.exchange(true)) return;
            auto telling = [onto = std::move(onto_), answer = std::move(answer_), result = std::move(result),
                            failure] { onto([answer, result, failure] { answer(result, failure); }); };
            if (through) return through->timer.hand(std::move(telling));
            if (const auto state = state_.lock()) return state->timer.hand(std::move(telling));
            AnswerTimer::tellHere(telling);
        }

    private:
        void settle(State* marking) {
            if (given_) return;
            std::optional<std::any> result;
            std::exception_ptr failure;
            try {
                result = marking ? marking->answered(pending_, read_) : given(pending_.get());
            } catch (...) {
                failure = std::current_exception();  // the work's own failure, which the asker is told
            }
            give(std::move(result), failure, marking);
        }

        State& owner_;
        const std::weak_ptr<State> state_;
        const BoundedWait<std::any>::Pending pending_;
        const std::string read_;
        Executor onto_;
        Answered answer_;
        std::atomic<bool> given_ = false;
    };

    explicit State(std::chrono::steady_clock::duration wait) : reads(wait) {}

    // Answers still untold when the reader goes are told none: each is told once, whatever happens.
    ~State() {
        for (const auto& answer : timer.stop()) static_cast<Answer&>(*answer).give(std::nullopt, nullptr);
    }

    // What the read gives once waited for: none when it did not end by its bound, which then marks
    // its place.
    std::optional<std::any> answered(const BoundedWait<std::any>::Pending& pending, const std::string& read) {
        auto result = given(pending.get());
        if (!result && pending.overran()) marks.late(read);
        return result;
    }

    // None too for a read that gave nothing: its place led into one that does not answer.
    static std::optional<std::any> given(std::optional<std::any> result) {
        if (result && !result->has_value()) return std::nullopt;
        return result;
    }

    // Told when `asked`'s read ends, on its thread, or by the timer once it passes its bound.
    void await(const std::shared_ptr<Answer>& asked, const BoundedWait<std::any>::Pending& pending) {
        pending.whenEnded([weak = std::weak_ptr(asked)] {
            if (const auto kept = weak.lock()) kept->ended();
        });
        // Nothing would tell it should the read hang: as a read for which the system starts no thread.
        if (!timer.await(asked)) asked->give(std::nullopt, nullptr);
    }

    const BoundedWait<std::any> reads;
    std::atomic<unsigned long long> helpers = 0;  // names each helper's run
    PlaceMarks marks;
    // Declared last, so that it ends first, while what its threads use is still there.
    AnswerTimer timer;
};

PlaceReader::Access PlaceReader::disk(std::function<void(const fs::path& bundle)> judging) {
    return {
        [](const fs::path& folder) {
            std::vector<fs::path> items;
            const auto held = hold(folder);
            if (!held.valid()) return items;
            std::error_code error;
            for (fs::directory_iterator it(through(held), error), end; !error && it != end;
                 it.increment(error))
                items.push_back(folder / it->path().filename());
            return items;
        },
        [](const fs::path& bundle) -> std::optional<Bundle> {
            const auto held = hold(bundle);
            if (!held.valid()) return std::nullopt;
            return Bundle::open(bundle, held);
        },
        [](const fs::path& place) {
            return Standing{resolvedPath(place), othersCanChange(place, Horizon::now).has_value(),
                            othersCanChange(place, Horizon::later).has_value()};
        },
        [judging = std::move(judging)](const fs::path& bundle) { return judgeBundle(bundle, judging, {}); }};
}

PlaceReader::PlaceReader(Access access, std::chrono::steady_clock::duration wait)
    : access_(std::move(access)), wait_(wait), state_(std::make_shared<State>(wait)) {}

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
    return read<Standing>(ReadKind::standing, place, [stand = access_.stand, place] { return stand(place); });
}

PlaceReader::Pending<PlaceReader::Judgement> PlaceReader::startJudging(const fs::path& bundle) const {
    return start<Judgement>(ReadKind::judgement, bundle,
                            [judge = access_.judge, bundle] { return judge(bundle); });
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
    return state_->marks.answers(named(place));
}

std::optional<fs::path> PlaceReader::silentAt(const fs::path& place) const {
    return state_->marks.silentAt(named(place));
}

std::shared_ptr<const void> PlaceReader::whenAnswering(std::function<void(const fs::path&)> told) const {
    return state_->marks.whenAnswering(std::move(told));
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
    return state_->answered(*pending_, read_);
}

void PlaceReader::Started::then(Executor onto, State::Answered answer) const {
    if (!pending_) {
        onto([answer = std::move(answer)] { answer(std::nullopt, nullptr); });
        return;
    }
    state_->await(
        std::make_shared<State::Answer>(state_, *pending_, read_, std::move(onto), std::move(answer)),
        *pending_);
}

PlaceReader::Started PlaceReader::begin(std::string_view kind, const fs::path& place,
                                        std::function<std::any()> work,
                                        std::optional<std::chrono::steady_clock::duration> bound) const {
    Started started;
    started.state_ = state_;
    const auto name = named(place);
    started.key_ = std::string(kind) + '\n' + name.native();
    if (state_->marks.marked(name)) return started;
    started.read_ = state_->marks.runKey(started.key_);
    // The read holds the state only while it runs: this object may be gone before it ends. It
    // steps to its place first, and gives nothing (an empty value) when that leads into a place that
    // does not answer.
    auto reading = [state = std::weak_ptr(state_), read = started.read_, key = started.key_, name,
                    work = std::move(work)]() -> std::any {
        if (const auto kept = state.lock()) kept->marks.started(read, key, name);
        struct End {
            const std::weak_ptr<State>& state;
            const std::string& read;
            ~End() {
                reachedHere.reset();
                if (const auto kept = state.lock()) kept->marks.ended(read);
            }
        } end{state, read};
        // Work spread over threads (a folder walk) runs its helpers on the layer's threads, within
        // its caps, a few for each read.
        const HelperThreads::Within helpers([&state, &read](std::function<void()> helper) {
            const auto kept = state.lock();
            if (!kept) return false;
            kept->reads.start(read + "\nhelper " + std::to_string(++kept->helpers), read + "\nhelpers",
                              [helper = std::move(helper)] {
                                  helper();
                                  return std::any();
                              });
            return true;
        });
        const auto place = steppedPath(name, [&](const fs::path& reached) {
            const auto kept = state.lock();
            return !kept || kept->marks.reached(read, reached);
        });
        if (!place) return {};
        reachedHere = *place;
        return work();
    };
    // Reads of one folder's items share its threads.
    started.pending_.emplace(
        state_->reads.start(started.read_, name.parent_path().native(), std::move(reading), bound));
    return started;
}

}  // namespace platform
