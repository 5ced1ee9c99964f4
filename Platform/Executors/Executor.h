#pragma once
#include <functional>

namespace platform {

// Where core code hands work that must run "on the main thread"; the application queues it into
// its event loop, tests run it at once or on a SerialQueue they drain.
using Executor = std::function<void(std::function<void()>)>;

// Runs each piece of work at once, on the calling thread.
Executor inlineExecutor();

}  // namespace platform
