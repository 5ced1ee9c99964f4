/*
 * Counts through guide pages, holding the step within its range at both ends.
 */
#include "KestrinKit/Flow/Onboarding.h"

#include <algorithm>

namespace kestrin {

Onboarding::Onboarding(std::int64_t steps) : steps_(std::max<std::int64_t>(steps, 1)) {}

Onboarding::Outcome Onboarding::next() {
    // With 3 steps, step 2 is the last.
    if (step_ + 1 >= steps_) return Outcome::finished;
    ++step_;
    return Outcome::moved;
}

void Onboarding::back() {
    step_ = std::max<std::int64_t>(step_ - 1, 0);
}

}  // namespace kestrin
