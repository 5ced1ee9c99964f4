/*
 * Work runs inside the executor's call, so its exceptions reach the caller.
 */
#include "Platform/Executors/Executor.h"

namespace platform {

Executor inlineExecutor() {
    return [](std::function<void()> work) { work(); };
}

}  // namespace platform
