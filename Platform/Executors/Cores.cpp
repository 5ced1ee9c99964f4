/*
 * Counts the CPUs in the calling thread's affinity mask, or the hardware's when that call fails;
 * hardware_concurrency may answer 0, hence the minimum.
 */
#include "Platform/Executors/Cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int count = ::sched_getaffinity(0, sizeof cores, &cores) == 0
                          ? CPU_COUNT(&cores)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::max(count, 1);
}

}  // namespace platform
