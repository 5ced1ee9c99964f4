#pragma once
#include <ostream>

#include "PorvalisCore/Installer/JobState.h"

namespace porvalis {

// Readable job states in test failures.
inline void PrintTo(const JobState& state, std::ostream* out) {
    *out << state.description();
}

}  // namespace porvalis
