/*
 * Starts helpers through the calling thread's starter, which Within objects swap in and put back,
 * so they must end in reverse order on the thread that made them.
 */
#include "Platform/Executors/HelperThreads.h"

#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

thread_local HelperThreads::Starter starter;

}  // namespace

HelperThreads::Within::Within(Starter within) : outer_(std::exchange(starter, std::move(within))) {}

HelperThreads::Within::~Within() {
    starter = std::move(outer_);
}

bool HelperThreads::start(std::function<void()> helper) {
    if (starter) return starter(std::move(helper));
    try {
        // Nothing joins this thread: the helper must keep alive whatever it uses.
        std::thread(std::move(helper)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace platform
