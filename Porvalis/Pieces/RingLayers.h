#pragma once
#include <optional>

namespace porvalis {

// Which layers a progress ring draws over its track: the rule of the ring, apart from its paint.
struct RingLayers {
    enum class Progress { none, arc, stillArc, spinner };

    Progress progress = Progress::none;
    double trim = 0;        // the arc's share of the circle, from the top clockwise
    bool glow = false;      // the accent's glow under the arc
    bool stopMark = false;  // the stop square in the middle

    friend bool operator==(const RingLayers&, const RingLayers&) = default;
};

// A known fraction above 0 draws at least 2% of the circle, so that a job just begun shows; an
// unknown one turns, except off screen, where a still arc of the turning arc's 108° stands.
RingLayers ringLayers(std::optional<double> fraction, bool stoppable, bool offscreen);

}  // namespace porvalis
