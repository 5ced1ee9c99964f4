#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Work that may never end (listing a folder on a network mount that no longer answers), run on a
// thread of a small set and waited for up to a bound from its start. A run asked for while an
// earlier run of the same key is still under way joins that one rather than start another: a key
// whose work hangs holds one thread and delays callers for one wait, however often it is asked for.
//
// Runs are put in groups (the folder they read in): at most `perGroup` of a group, and `inAll` in
// all, hold a thread at once; the rest wait their turn, so a list of thousands of items costs a
// bounded number of threads. Threads are kept a while once idle and serve the next runs. A group
// whose threads all hang past their bound starts nothing more while they hang: its waiting runs,
// and those asked for later, give nothing at once. A run that cannot start while its group makes no
// progress (none of its runs started or ended) for a bound gives nothing either. A run that needs a
// thread the system refuses to start (std::thread's EAGAIN, at the process's limit) gives nothing at
// once, as one that never started: the refusal says nothing of its work, and the threads that run
// go on with the runs they have. Any thread.
template <typename Result>
class BoundedWait {
    using Clock = std::chrono::steady_clock;
    struct State;
    struct Run;

public:
    struct Limits {
        std::size_t perGroup = 8;
        std::size_t inAll = 64;
    };

    explicit BoundedWait(Clock::duration wait, Limits limits = {})
        : state_(std::make_shared<State>(wait, limits)) {}

    // A run started, or joined, whose result is waited for later: several started before the first
    // is waited for all end by about one wait.
    class Pending {
    public:
        // As run's result.
        std::optional<Result> get() const {
            settle({});
            const std::scoped_lock lock(state_->mutex);
            if (run_->stage != Stage::ended || run_->ended > run_->started + run_->wait) return std::nullopt;
            if (run_->failure) std::rethrow_exception(run_->failure);
            return run_->result;
        }
        // Waits as get does, without taking the result; false when `stop` came first.
        bool wait(std::stop_token stop) const { return settle(std::move(stop)); }
        // When a wait for the run, as get waits, gives up; none once get answers at once: the run
        // ended or was dropped, or that time has come (a run still queued then is dropped, as get
        // drops it). Does not wait: for one that waits elsewhere, on a timer of its own.
        std::optional<Clock::time_point> due() const {
            const std::scoped_lock lock(state_->mutex);
            return until();
        }
        // Calls `told` once the run ends, on its thread and without this object's lock, or at once
        // when it has ended already. Never for a run dropped before it started: get then answers at
        // once (due).
        void whenEnded(std::function<void()> told) const {
            {
                const std::scoped_lock lock(state_->mutex);
                if (run_->stage != Stage::ended) {
                    if (run_->stage != Stage::dropped) run_->onEnd.push_back(std::move(told));
                    return;
                }
            }
            told();
        }
        // Whether the run started and did not end within its bound: its work hangs, or did for a while.
        // False for a run that never started.
        bool overran() const {
            const std::scoped_lock lock(state_->mutex);
            const auto end = run_->stage == Stage::ended ? run_->ended : Clock::now();
            return (run_->stage == Stage::running || run_->stage == Stage::ended) &&
                   end > run_->started + run_->wait;
        }

    private:
        friend BoundedWait;
        Pending(std::shared_ptr<State> state, std::shared_ptr<Run> run)
            : state_(std::move(state)), run_(std::move(run)) {}

        // As due. Locked.
        std::optional<Clock::time_point> until() const {
            if (run_->stage == Stage::ended || run_->stage == Stage::dropped) return std::nullopt;
            const auto deadline = state_->deadline(*run_);
            if (Clock::now() < deadline) return deadline;
            if (run_->stage == Stage::queued) state_->drop(run_);
            return std::nullopt;
        }

        bool settle(std::stop_token stop) const {
            std::unique_lock lock(state_->mutex);
            for (;;) {
                const auto stage = run_->stage;
                const auto deadline = until();
                if (!deadline) return true;
                if (stop.stop_requested()) return false;
                run_->told.wait_until(lock, stop, *deadline, [&] { return run_->stage != stage; });
            }
        }

        std::shared_ptr<State> state_;
        std::shared_ptr<Run> run_;
    };

    // The work's result when it ends by its bound (`wait`, or the one this object was made with);
    // none when it does not, or could not start. Rethrows what the work threw in time. A run that ends
    // after its bound gives its result to no one.
    std::optional<Result> run(const std::string& key, const std::string& group, std::function<Result()> work,
                              std::optional<Clock::duration> wait = std::nullopt) const {
        return start(key, group, std::move(work), wait).get();
    }

    // Starts the work as run does, or joins the run of `key` under way, without waiting for it.
    Pending start(const std::string& key, const std::string& group, std::function<Result()> work,
                  std::optional<Clock::duration> wait = std::nullopt) const {
        const std::scoped_lock lock(state_->mutex);
        if (const auto found = state_->byKey.find(key); found != state_->byKey.end())
            return Pending(state_, found->second);
        auto run = std::make_shared<Run>();
        run->key = key;
        run->group = group;
        run->work = std::move(work);
        run->wait = wait.value_or(state_->wait);
        run->asked = Clock::now();
        if (state_->hangs(group, run->asked)) {
            run->stage = Stage::dropped;
            return Pending(state_, std::move(run));
        }
        state_->groups[group].queued.push_back(run);
        state_->byKey.emplace(key, run);
        if (!state_->dispatch(state_)) state_->refused(run);
        return Pending(state_, std::move(run));
    }

private:
    enum class Stage { queued, running, ended, dropped };

    struct Run {
        std::string key, group;
        std::function<Result()> work;
        Clock::duration wait{};
        Stage stage = Stage::queued;
        Clock::time_point asked, started, ended;
        std::optional<Result> result;
        std::exception_ptr failure;
        std::condition_variable_any told;
        std::vector<std::function<void()>> onEnd;  // whenEnded
    };

    struct Group {
        std::deque<std::shared_ptr<Run>> queued;
        std::vector<std::shared_ptr<Run>> running;
        Clock::time_point moved = Clock::now();  // when a run of it last started or ended
    };

    // How long a thread with nothing to do stays for the next run.
    static constexpr std::chrono::seconds idleFor{10};

    struct State {
        State(Clock::duration wait, Limits limits) : wait(wait), limits(limits) {}

        const Clock::duration wait;
        const Limits limits;
        std::mutex mutex;
        std::map<std::string, std::shared_ptr<Run>> byKey;
        std::map<std::string, Group> groups;
        std::size_t threads = 0;
        // Threads that look for a run or wait for one.
        std::size_t free = 0;
        std::condition_variable more;

        // Whether every thread the group may hold runs work past its bound.
        bool hangs(const std::string& name, Clock::time_point now) const {
            const auto group = groups.find(name);
            if (group == groups.end()) return false;
            return std::ranges::count_if(group->second.running, [&](const auto& run) {
                       return now > run->started + run->wait;
                   }) >= static_cast<std::ptrdiff_t>(limits.perGroup);
        }

        // When a waiter of the run gives up: a bound after it started; while it waits for its turn, a
        // bound after its group last moved, once its group or the whole set is full (while there is
        // room, a thread is on its way to it).
        Clock::time_point deadline(const Run& run) const {
            if (run.stage == Stage::running) return run.started + run.wait;
            const auto& group = groups.at(run.group);
            if (group.running.size() < limits.perGroup && (free > 0 || threads < limits.inAll))
                return Clock::now() + run.wait;
            return std::max(run.asked, group.moved) + run.wait;
        }

        void drop(const std::shared_ptr<Run>& run) {
            run->stage = Stage::dropped;
            run->work = nullptr;
            run->onEnd.clear();
            if (const auto found = byKey.find(run->key); found != byKey.end() && found->second == run)
                byKey.erase(found);
            run->told.notify_all();
        }

        // A queued run whose group has room, taken out of its queue; none when no run can start.
        std::shared_ptr<Run> next() {
            for (auto& [name, group] : groups) {
                auto& queued = group.queued;
                while (!queued.empty() && queued.front()->stage == Stage::dropped) queued.pop_front();
                if (queued.empty() || group.running.size() >= limits.perGroup) continue;
                auto run = std::move(queued.front());
                queued.pop_front();
                run->stage = Stage::running;
                run->started = group.moved = Clock::now();
                group.running.push_back(run);
                run->told.notify_all();
                return run;
            }
            return nullptr;
        }

        void ended(const std::shared_ptr<Run>& run) {
            run->stage = Stage::ended;
            run->ended = Clock::now();
            if (const auto found = byKey.find(run->key); found != byKey.end() && found->second == run)
                byKey.erase(found);
            auto group = groups.find(run->group);
            std::erase(group->second.running, run);
            group->second.moved = run->ended;
            if (group->second.running.empty() && group->second.queued.empty()) groups.erase(group);
            run->told.notify_all();
        }

        // Wakes a thread for the runs that can start, and starts one more while they outnumber the
        // threads free to take them; false when the system refused that thread.
        bool dispatch(const std::shared_ptr<State>& self) {
            more.notify_one();
            std::size_t startable = 0;
            for (const auto& [name, group] : groups)
                startable += std::min(group.queued.size(),
                                      limits.perGroup - std::min(limits.perGroup, group.running.size()));
            if (startable <= free || threads >= limits.inAll) return true;
            try {
                std::thread([self] { serve(self); }).detach();
            } catch (const std::system_error&) {
                return false;
            }
            ++threads;
            ++free;
            return true;
        }

        // The run just queued, for which no thread could start: it leaves at once rather than wait for
        // a thread that may never come (the others may all hang), so the runs left queued are no more
        // than the free threads take.
        void refused(const std::shared_ptr<Run>& run) {
            const auto group = groups.find(run->group);
            group->second.queued.pop_back();
            if (group->second.running.empty() && group->second.queued.empty()) groups.erase(group);
            drop(run);
        }

        bool startable() const {
            return std::ranges::any_of(groups, [&](const auto& group) {
                return !group.second.queued.empty() && group.second.running.size() < limits.perGroup;
            });
        }
    };

    static void serve(const std::shared_ptr<State>& state) {
        std::unique_lock lock(state->mutex);
        for (;;) {
            auto run = state->next();
            if (!run) {
                if (!state->more.wait_for(lock, idleFor, [&] { return state->startable(); })) {
                    --state->free;
                    --state->threads;
                    return;
                }
                continue;
            }
            --state->free;
            auto work = std::move(run->work);
            lock.unlock();
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            work = nullptr;
            lock.lock();
            run->result = std::move(result);
            run->failure = failure;
            state->ended(run);
            // Told while this thread still counts as busy: a run that can start meanwhile goes to
            // another.
            if (auto told = std::exchange(run->onEnd, {}); !told.empty()) {
                state->more.notify_one();
                lock.unlock();
                for (auto& each : told) each();
                told.clear();
                lock.lock();
            }
            ++state->free;
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform
