#pragma once
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace platform {

// Work that may never end (listing a folder on a network mount that no longer answers), run on a
// thread of its own and waited for until a deadline. A run asked for while an earlier run of the
// same key is still under way joins that one, up to that one's deadline, rather than start
// another: a key whose work hangs holds one thread and delays callers for one wait, however often
// it is asked for. Any thread.
template <typename Result>
class BoundedWait {
    struct Running {
        std::shared_future<Result> result;
        std::chrono::steady_clock::time_point deadline;
    };

public:
    explicit BoundedWait(std::chrono::steady_clock::duration wait) : wait_(wait) {}

    // A run started, or joined, whose result is waited for later: several started before the
    // first is waited for all end by about one wait.
    class Pending {
    public:
        // As run's result.
        std::optional<Result> get() const {
            if (running_.result.wait_until(running_.deadline) != std::future_status::ready)
                return std::nullopt;
            return running_.result.get();
        }

    private:
        friend BoundedWait;
        explicit Pending(Running running) : running_(std::move(running)) {}
        Running running_;
    };

    // The work's result when it ends by the deadline; none when it does not. Rethrows what the
    // work threw. A run that ends after its deadline gives its result to no one.
    std::optional<Result> run(const std::string& key, std::function<Result()> work) const {
        return start(key, std::move(work)).get();
    }

    // Starts the work as run does, or joins the run of `key` under way, without waiting for it.
    Pending start(const std::string& key, std::function<Result()> work) const {
        Running running;
        {
            const std::scoped_lock lock(state_->mutex);
            auto found = state_->running.find(key);
            if (found == state_->running.end()) {
                std::promise<Result> promise;
                Running started{promise.get_future().share(), std::chrono::steady_clock::now() + wait_};
                // The thread holds the state, not this object, which may be gone before it ends. It
                // takes its entry out under the lock held here, so only once it has been put in, and
                // before it tells the result: a call that finds the entry waits for this run's end,
                // a later one starts the next run.
                std::thread([state = state_, key, promise = std::move(promise),
                             work = std::move(work)]() mutable {
                    std::optional<Result> result;
                    std::exception_ptr failure;
                    try {
                        result.emplace(work());
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    {
                        const std::scoped_lock lock(state->mutex);
                        state->running.erase(key);
                    }
                    if (failure) {
                        promise.set_exception(failure);
                    } else {
                        promise.set_value(std::move(*result));
                    }
                }).detach();
                found = state_->running.emplace(key, std::move(started)).first;
            }
            running = found->second;
        }
        return Pending(std::move(running));
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Running> running;
    };

    const std::chrono::steady_clock::duration wait_;
    const std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
