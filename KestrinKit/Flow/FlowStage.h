#pragma once
#include <array>
#include <optional>

#include "KestrinKit/Flow/FlowMove.h"

namespace kestrin {

// The screen a scan-review-run tool window shows.
enum class FlowStage { start, scanning, results, review, working, done };

inline constexpr std::array allFlowStages{FlowStage::start,  FlowStage::scanning, FlowStage::results,
                                          FlowStage::review, FlowStage::working,  FlowStage::done};

// The stage a move leads to; none when the stage does not allow the move, which is then refused
// rather than guessed.
std::optional<FlowStage> applying(FlowStage stage, FlowMove move);

}  // namespace kestrin
