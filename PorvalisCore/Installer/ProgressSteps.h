#pragma once
#include <optional>

namespace porvalis {

// The one rule for how often a download's progress reaches the cards, installs and app updates
// alike: a fraction is passed on only once it has moved by at least one hundredth since the last
// one passed on, so a download reports at most 101 times however small its pieces are.
class ProgressSteps {
public:
    // The fraction to report, or none while it stays within a hundredth of the last one reported.
    std::optional<double> step(double fraction);
    // Counts `fraction` as reported, as when a download starts again at 0.
    void restart(double fraction) { last_ = fraction; }

    friend bool operator==(const ProgressSteps&, const ProgressSteps&) = default;

private:
    double last_ = -1;
};

}  // namespace porvalis
