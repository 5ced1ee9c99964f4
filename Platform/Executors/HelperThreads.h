#pragma once
#include <functional>

namespace platform {

// Where work spread over threads (FolderWalk) starts its helpers: each on a thread of its own, or,
// on a thread that runs a read of the place layer (PlaceReader), on that layer's threads, so that
// they count against its caps. A helper may start late, or not at all: work spread this way leaves
// to the threads that do run whatever is left, the asking thread at least.
class HelperThreads {
public:
    // Starts `helper` somewhere, without waiting for it; false when it will not run.
    using Starter = std::function<bool(std::function<void()> helper)>;

    // Helpers asked for on this thread start through a starter until this ends.
    class Within {
    public:
        explicit Within(Starter starter);
        ~Within();
        Within(const Within&) = delete;
        Within& operator=(const Within&) = delete;

    private:
        Starter outer_;
    };

    // Starts `helper` through this thread's starter, else on a thread of its own; false when it will
    // not run (the system refused the thread, or the layer's caps are reached).
    static bool start(std::function<void()> helper);
};

}  // namespace platform
