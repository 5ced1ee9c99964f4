#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace platform::tools {

// The bytes of file data a run of a helper tool may still write, shared by all its threads: an
// archive's expansion is bounded by its caller, however many workers write it.
class ExpansionBudget {
public:
    explicit ExpansionBudget(std::uint64_t limit = std::numeric_limits<std::uint64_t>::max())
        : limit_(limit), left_(limit) {}

    // The bytes it allowed at first: for a budget of the same size for other work of the run.
    std::uint64_t limit() const { return limit_; }

    // Takes `bytes` of the entry `name` from what is left; throws std::runtime_error when there are
    // not that many left, taking nothing.
    void spend(std::size_t bytes, const std::string& name);

private:
    const std::uint64_t limit_;
    std::atomic<std::uint64_t> left_;
};

}  // namespace platform::tools
