#pragma once
#include <functional>

namespace platform {

// Runs `work` on the calling thread and on up to `threads - 1` threads more at once, and returns when
// every run ended. A thread the system refuses (at the process's limit of threads) is one run fewer,
// never a failure: each run takes what is left from state the runs share, so the runs that started do
// it all, on the calling thread alone at worst. Never throws but what `work` throws on the calling
// thread; `work` must not throw on the others.
void runOnThreads(int threads, const std::function<void()>& work);

}  // namespace platform
