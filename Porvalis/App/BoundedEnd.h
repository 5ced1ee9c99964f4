#pragma once
#include <chrono>

namespace porvalis {

// The end of the program once its quit is decided. Its windows leave the screen at once; what
// follows (the jobs' stopping, the model's pool joining its threads, the installer its jobs, Qt's
// global pool) then has `bound` to finish, after which the process ends without waiting longer: a
// worker waiting in a read of a mount that no longer answers can be neither joined nor cancelled,
// and would otherwise hold a frozen program for good. Ending there loses nothing stored: every
// store's write is atomic (a temporary file, flushed, renamed), and an install's staging is swept
// at the next launch.
class BoundedEnd {
public:
    static constexpr std::chrono::seconds bound{5};

    // Hides the windows and, on the first call only, starts the bound, at whose end the process
    // ends with `code` (as end() does). Main thread.
    static void begin(int code, std::chrono::steady_clock::duration within = bound);

    // The one way the program ends, also when its teardown ended inside the bound: standard output
    // and error flushed, the sockets and pipes closed (closeConnections), then the process ends
    // with `code` at once, running no static object's destructor, which might join a thread that
    // waits on such a mount. Main thread, after everything main() made is gone.
    [[noreturn]] static void end(int code);

    // Closes the process's sockets and pipes (its display and bus connections among them), and
    // only those: a thread waiting in the kernel on a mount that does not answer survives the
    // process's end, and with it the table of open files, so the bus would go on naming the hub
    // and its tray item, and whoever reads its output would wait for its end; closing a file of a
    // file system could itself wait on that mount. Neither allocates nor takes a lock. Any thread.
    static void closeConnections();
};

}  // namespace porvalis
