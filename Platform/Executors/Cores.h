#pragma once

namespace platform {

// The cores this process may run on (its affinity, which `taskset` and container limits narrow),
// at least 1: what work spread over threads should count on.
int usableCores();

}  // namespace platform
