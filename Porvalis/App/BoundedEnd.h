#pragma once
#include <chrono>

namespace porvalis {

// The end of the program once its event loop has stopped. Its windows leave the screen at once;
// the teardown that follows (the model's pool joining its threads, the installer its jobs, Qt's
// global pool, static objects) then has `bound` to finish, after which the process ends with the
// loop's code without waiting longer: a worker waiting in a read of a mount that no longer answers
// can be neither joined nor cancelled, and would otherwise hold a frozen program for good. Ending
// there loses nothing stored: every store's write is atomic (a temporary file, flushed, renamed),
// and an install's staging is swept at the next launch. Main thread, once.
class BoundedEnd {
public:
    static constexpr std::chrono::seconds bound{5};

    static void begin(int code, std::chrono::steady_clock::duration within = bound);

    // Closes the process's sockets and pipes (its display and bus connections among them), and
    // only those: a thread waiting in the kernel on a mount that does not answer survives the
    // process's end, and with it the table of open files, so the bus would go on naming the hub
    // and its tray item; closing a file of a file system could itself wait on that mount. Neither
    // allocates nor takes a lock. Any thread; the process ends right after.
    static void closeConnections();
};

}  // namespace porvalis
