/*
 * Turns a job state into text and separates states still under way from end states. description()
 * hands the variant to DescribeState, which has an overload for each alternative.
 */
#include "PorvalisCore/Installer/JobState.h"

#include <fmt/format.h>

namespace porvalis {
namespace {

// std::visit needs an overload for each alternative, so a state added to the variant does not
// build until it has a text here. isBusy() gives no such warning: a new state counts as not busy
// until it is listed there.
struct DescribeState {
    std::string operator()(const JobState::Queued&) const { return "queued"; }
    std::string operator()(const JobState::Downloading& c) const {
        return fmt::format("downloading({})", c.fraction);
    }
    std::string operator()(const JobState::Verifying&) const { return "verifying"; }
    std::string operator()(const JobState::Installing&) const { return "installing"; }
    std::string operator()(const JobState::Installed& c) const { return "installed(" + c.url.string() + ")"; }
    std::string operator()(const JobState::Failed& c) const {
        return std::string("failed(") + c.failure.what() + ")";
    }
    std::string operator()(const JobState::LeftAlone&) const { return "leftAlone"; }
    std::string operator()(const JobState::Cancelled&) const { return "cancelled"; }
};

}  // namespace

bool JobState::isBusy() const {
    return std::holds_alternative<Queued>(value) || std::holds_alternative<Downloading>(value) ||
           std::holds_alternative<Verifying>(value) || std::holds_alternative<Installing>(value);
}

std::string JobState::description() const {
    return std::visit(DescribeState{}, value);
}

}  // namespace porvalis
