/*
 * Checks which layers a progress ring draws for a given fraction, for whether it can be stopped,
 * and for whether it is off screen.
 */
#include <gtest/gtest.h>

#include "Porvalis/Pieces/RingLayers.h"

namespace porvalis {
namespace {

TEST(RingLayers, LayersForEachProgress) {
    using P = RingLayers::Progress;
    const struct {
        const char* name;
        // No value means unknown progress, the one case here where being off screen changes the
        // result.
        std::optional<double> fraction;
        bool stoppable;
        bool offscreen;
        // In order: the kind of progress layer, its share of the circle, the glow and the stop
        // mark. A fraction of 0.004 is raised to 0.02, while 0 and below give no progress layer at
        // all.
        RingLayers expect;
    } cases[] = {
        {"0: the track alone", 0.0, false, false, {P::none, 0, false, false}},
        {"0 stoppable: the stop mark too", 0.0, true, false, {P::none, 0, false, true}},
        {"below 0: the track alone", -0.5, false, false, {P::none, 0, false, false}},
        {"0.004: 2% of the circle", 0.004, true, false, {P::arc, 0.02, true, true}},
        {"0.5", 0.5, false, false, {P::arc, 0.5, true, false}},
        {"1: the full circle", 1.0, false, false, {P::arc, 1.0, true, false}},
        {"unknown on screen: the spinner", std::nullopt, true, false, {P::spinner, 0.3, true, true}},
        {"unknown off screen: a still arc, no glow",
         std::nullopt,
         true,
         true,
         {P::stillArc, 0.3, false, true}},
        {"known off screen: the arc as on screen", 0.5, false, true, {P::arc, 0.5, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ringLayers(c.fraction, c.stoppable, c.offscreen), c.expect);
    }
}

}  // namespace
}  // namespace porvalis
