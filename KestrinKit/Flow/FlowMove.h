#pragma once
#include <array>

namespace kestrin {

// What a button of a scan-review-run tool window asks of its flow.
enum class FlowMove { scan, finish, stop, review, back, run, next, startOver };

inline constexpr std::array allFlowMoves{FlowMove::scan,   FlowMove::finish,   FlowMove::stop,
                                         FlowMove::review, FlowMove::back,     FlowMove::run,
                                         FlowMove::next,   FlowMove::startOver};

}  // namespace kestrin
