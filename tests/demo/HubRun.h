#pragma once
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// The hub's copy that the demo runs, with everything it leads to. This process becomes the
// subreaper of its descendants: a hub that an update relaunches and an app that a hub opens are
// started by a child that ends at once, and they stay below this process instead of going to init,
// so the demo can end them all before its scratch folder goes.
// SIGCHLD and the stop signals must be blocked in every thread of this process; the hub starts with
// no signal blocked.
class HubRun {
public:
    // Starts `bundle`'s executable with `arguments`, in a process group of its own: a terminal's
    // Ctrl+C reaches the demo alone, which then ends the hub through its quit rules (SIGTERM).
    // Throws std::system_error.
    HubRun(const std::filesystem::path& bundle, const std::vector<std::string>& arguments);

    // Waits until no hub runs (neither the one started nor one running from the bundle) or one of
    // `stops` arrives; answers that signal, or 0. Whether one runs is looked at as a process below
    // this one ends, and each second for a hub held by a mount (held()), whose end tells no parent:
    // a copy still starting then (not yet running the bundle's program) is not seen. A hub that
    // relaunches itself never leaves that moment: it ends only once Workspace::open has seen its
    // new copy run the bundle's program.
    int wait(const sigset_t& stops);

    // Asks every process below this one to end (SIGTERM), kills (SIGKILL) those still running after
    // `grace`, and reaps them all but the held ones, which it answers as "NAME (process PID)".
    static std::vector<std::string> endAll(std::chrono::milliseconds grace);

    // Whether `pid`'s program has ended while a thread of it still waits in the kernel, as in a read
    // of a mount that does not answer: `ps` lists it as <defunct>, no signal ends it, and it can be
    // reaped only once that wait ends, when the mount answers or is unmounted.
    static bool held(pid_t pid);

private:
    bool hubRuns() const;

    std::filesystem::path bundle_;
    std::string identifier_;
    pid_t started_ = -1;
    bool startedEnded_ = false;
};

}  // namespace demo
