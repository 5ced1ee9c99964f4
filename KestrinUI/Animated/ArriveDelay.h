#pragma once

namespace kestrin::ui::ArriveDelay {

// Seconds an arriving item waits: 0.03 s per place in its list, from none for the first (or a
// negative index) to 0.18 s from the seventh on; none with reduced motion.
double of(int index, bool reduced);

}  // namespace kestrin::ui::ArriveDelay
