#include "Platform/Executors/RunOnThreads.h"

#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void runOnThreads(int threads, const std::function<void()>& work) {
    std::vector<std::jthread> helpers;
    try {
        for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // The helpers that started, and this thread, take the rest.
    }
    work();
}

}  // namespace platform
