#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace platform {

// The place layer's (PlaceReader's) answers to tell with no one waiting: a timer thread tells each
// answer whose read passed its bound, and a teller thread hands every answer to its asker's executor.
// The timer only waits and marks: it never looks at a place, nor runs an asker's executor, so an
// executor that blocks or an answer that throws holds no bound. A blocking executor delays the
// answers told after it; what an executor throws is logged, and the teller goes on. Both threads
// start the first time they are needed. Any thread.
class AnswerTimer {
public:
    using Clock = std::chrono::steady_clock;

    // An answer told once, by its read's end or by the timer once its bound passed.
    class Answer {
    public:
        virtual ~Answer() = default;
        // When its bound passes; none once it has, or its read ended.
        virtual std::optional<Clock::time_point> due() const = 0;
        // Whether it has been told, by either.
        virtual bool told() const = 0;
        // Tells it once due() gave none: on the timer's thread, which it must not hold.
        virtual void passed() = 0;
    };

    AnswerTimer() = default;
    // Stops the timer; the answers handed to the teller are told before it ends.
    ~AnswerTimer();
    AnswerTimer(const AnswerTimer&) = delete;
    AnswerTimer& operator=(const AnswerTimer&) = delete;

    // Tells `answer` once its bound passes, unless it was told before; false when the system refused
    // the timer's thread: then nothing would tell it should its read hang.
    bool await(std::shared_ptr<Answer> answer);
    // Runs `telling` (an asker's executor given its answer) on the teller's thread, or on this one
    // when the system refuses that thread; what it throws is logged.
    void hand(std::function<void()> telling);
    // Stops the timer and gives the answers it still awaited: the caller tells them now.
    std::vector<std::shared_ptr<Answer>> stop();
    // Runs `telling` on this thread, as the teller runs it: what it throws is logged.
    static void tellHere(const std::function<void()>& telling);

private:
    void keepTime(std::stop_token stop);
    void tell(std::stop_token stop);

    std::mutex mutex_;
    // Wakes the timer when `changes_` moves: an answer to wait for.
    std::condition_variable_any woken_;
    unsigned long long changes_ = 0;
    std::vector<std::shared_ptr<Answer>> awaited_;
    std::deque<std::function<void()>> handed_;
    std::condition_variable_any handing_;
    // Declared last, so that they end first, while what they wait on is still there.
    std::jthread teller_;
    std::jthread timer_;
};

}  // namespace platform
