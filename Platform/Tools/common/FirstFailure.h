#pragma once
#include <exception>
#include <mutex>
#include <stop_token>

namespace platform::tools {

// The first failure of any worker, which stops the others.
class FirstFailure {
public:
    void record(std::exception_ptr error) {
        std::lock_guard guard(lock_);
        if (!error_) error_ = std::move(error);
        stop_.request_stop();
    }
    std::stop_token token() const { return stop_.get_token(); }
    // Only once every worker has ended.
    void rethrow() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::mutex lock_;
    std::exception_ptr error_;
    std::stop_source stop_;
};

}  // namespace platform::tools
