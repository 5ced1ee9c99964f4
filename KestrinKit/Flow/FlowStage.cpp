/*
 * Holds the moves between stages as one switch: each case names what its stage accepts, and
 * anything else falls through to the nullopt at the end. The full path runs start, scanning,
 * results, review, working, done.
 */
#include "KestrinKit/Flow/FlowStage.h"

namespace kestrin {

std::optional<FlowStage> applying(FlowStage stage, FlowMove move) {
    using enum FlowMove;
    switch (stage) {
        case FlowStage::start:
            if (move == scan) return FlowStage::scanning;
            break;
        case FlowStage::scanning:
            // A stopped scan still shows what it found.
            if (move == finish || move == stop) return FlowStage::results;
            break;
        case FlowStage::results:
            if (move == scan) return FlowStage::scanning;
            if (move == review) return FlowStage::review;
            if (move == startOver) return FlowStage::start;
            break;
        case FlowStage::review:
            if (move == back) return FlowStage::results;
            if (move == run) return FlowStage::working;
            break;
        case FlowStage::working:
            // A stopped run still reports what it did.
            if (move == finish || move == stop) return FlowStage::done;
            break;
        case FlowStage::done:
            // startOver is accepted at results only, so done reaches start in two moves.
            if (move == back || move == next) return FlowStage::results;
            break;
    }
    // Refused moves end here, such as run at results, which has to pass through review.
    return std::nullopt;
}

}  // namespace kestrin
