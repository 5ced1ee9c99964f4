#pragma once

namespace support {

// While one lives, the system refuses every thread the calling thread asks for (pthread_create fails
// with EAGAIN, so std::thread throws std::system_error), as at the process's limit of threads. Threads
// asked for on other threads start as usual. Made and ended on one thread.
class RefusedThreads {
public:
    RefusedThreads();
    ~RefusedThreads();
    RefusedThreads(const RefusedThreads&) = delete;
    RefusedThreads& operator=(const RefusedThreads&) = delete;
};

}  // namespace support
