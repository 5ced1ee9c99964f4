#pragma once
#include <cstdint>

namespace kestrin {

// The page counter of a first-run guide, with a forward and a back step.
class Onboarding {
public:
    enum class Outcome { moved, finished };

    // At least one page, whatever count is given.
    explicit Onboarding(std::int64_t steps);

    std::int64_t steps() const { return steps_; }
    // The page showing, from 0 to steps() - 1.
    std::int64_t step() const { return step_; }

    // `finished` when the last page was showing; the page then stays.
    Outcome next();
    void back();

    friend bool operator==(const Onboarding&, const Onboarding&) = default;

private:
    std::int64_t steps_;
    std::int64_t step_ = 0;
};

}  // namespace kestrin
