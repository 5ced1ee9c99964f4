#pragma once
#include <exception>

namespace porvalis {

// Thrown by a step of an install job that ended because its stop token was requested; the job
// then ends as cancelled rather than failed.
struct CancellationError : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace porvalis
