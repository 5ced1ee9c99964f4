#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrin::Deadline {

// Worker threads of their own, at most `maxConcurrent` pieces of work at once, first come first
// served. Work still queued when the pool goes is dropped; the pool then waits for the running
// work to end and joins its workers, so nothing of it outlives the pool.
class Pool {
public:
    explicit Pool(int maxConcurrent);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void add(std::function<void()> operation);

private:
    void work();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> operations;
    bool closed = false;
    // Last, so the workers start after the queue exists and are joined before it goes.
    std::vector<std::jthread> workers;
};

// The blocking form's result slot, shared with the worker so a late result dies with it.
template <typename T>
struct Box {
    std::mutex lock;
    std::optional<T> stored;
    std::binary_semaphore done{0};
};

// The asynchronous form's outcome, settled once by the first of the work, the time limit and the
// caller's cancellation.
template <typename T>
class Once {
public:
    // False when the outcome was already settled.
    bool settle(std::optional<T> value) {
        {
            const std::lock_guard guard(lock);
            if (settled) return false;
            settled = true;
            result = std::move(value);
        }
        changed.notify_all();
        return true;
    }
    bool isSettled() {
        const std::lock_guard guard(lock);
        return settled;
    }
    // Waits until settled, the limit passes or `stop` is requested; then settles as absent if
    // nothing settled first, and answers the outcome.
    std::optional<T> wait(std::chrono::steady_clock::time_point limit, std::stop_token stop) {
        {
            std::unique_lock guard(lock);
            changed.wait_until(guard, stop, limit, [&] { return settled; });
        }
        settle(std::nullopt);
        const std::lock_guard guard(lock);
        return std::move(result);
    }

private:
    std::mutex lock;
    std::condition_variable_any changed;
    bool settled = false;
    std::optional<T> result;
};

// Runs `work` on a thread of its own and waits at most `limit` (steady clock) for its value. After
// the limit the caller gets none at once; the work runs on to its end and its value is dropped.
// The thread is detached because nothing may wait for late work; it shares only `box` and what the
// work captured. Work that must be joined runs on a Pool.
template <typename Work>
auto runBlocking(std::chrono::steady_clock::duration limit, Work work)
    -> std::optional<std::invoke_result_t<Work&>> {
    using T = std::invoke_result_t<Work&>;
    auto box = std::make_shared<Box<T>>();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::thread([box, work = std::move(work)]() mutable {
        auto value = work();
        {
            const std::lock_guard guard(box->lock);
            box->stored = std::move(value);
        }
        box->done.release();
    }).detach();
    if (!box->done.try_acquire_until(deadline)) return std::nullopt;
    const std::lock_guard guard(box->lock);
    return std::move(box->stored);
}

// Runs `work` on `pool` (or on a thread of its own without one) and waits for its value until
// `limit` passes or `stop` is requested, whichever comes first; then answers none. The work is
// given a test that turns true once the caller stopped waiting, so long work can end early; work
// that had not started by then is never called. Without a pool the thread is detached, as in
// runBlocking.
template <typename Work>
auto run(std::chrono::steady_clock::duration limit, Pool* pool, std::stop_token stop, Work work)
    -> std::optional<std::invoke_result_t<Work&, const std::function<bool()>&>> {
    using T = std::invoke_result_t<Work&, const std::function<bool()>&>;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto once = std::make_shared<Once<T>>();
    if (stop.stop_requested()) return std::nullopt;
    auto job = [once, work = std::move(work)]() mutable {
        if (once->isSettled()) return;
        const std::function<bool()> isSettled = [once] { return once->isSettled(); };
        once->settle(work(isSettled));
    };
    if (pool) {
        pool->add(std::move(job));
    } else {
        std::thread(std::move(job)).detach();
    }
    return once->wait(deadline, std::move(stop));
}

}  // namespace kestrin::Deadline
