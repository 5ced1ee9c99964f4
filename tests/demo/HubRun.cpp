/*
 * Starts a hub in a process group of its own, waits for it and ends what is left below this
 * process. The constructor makes this process a subreaper before spawning, so orphaned descendants
 * become children that reapEnded can collect. Both waiting loops sleep in sigtimedwait, which
 * needs SIGCHLD blocked beforehand. While it waits, reapEnded records the end of the started
 * process in startedEnded_, and hubRuns then goes by the programs running from the bundle alone.
 */
#include "tests/demo/HubRun.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <span>
#include <string>
#include <system_error>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/RunningApplication.h"

extern char** environ;

namespace demo {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Reaps every child that has ended, noting whether `watched` was among them; false once no child
// is left, which means no process below this one is left either.
bool reapEnded(pid_t watched, bool& watchedEnded) {
    for (;;) {
        // With WNOHANG, 0 means children exist but none has ended, and -1 with ECHILD means there
        // is no child at all. Several ended children can share one pending SIGCHLD, so the loop
        // drains them all.
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid > 0) {
            if (pid == watched) watchedEnded = true;
            continue;
        }
        if (pid == 0) return true;
        if (errno != EINTR) return false;
    }
}

// "NAME (process PID)", as /proc names the process.
std::string described(pid_t pid) {
    const auto number = "process " + std::to_string(pid);
    try {
        auto name = platform::readFile(fs::path("/proc") / std::to_string(pid) / "comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        return name + " (" + number + ")";
    } catch (const std::system_error&) {
        return number;  // reaped meanwhile
    }
}

void waitForChild(std::chrono::milliseconds timeout) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    // tv_nsec must stay below one billion, so whole seconds are split off: 1500 ms becomes 1 s and
    // 500000000 ns.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timespec wait{seconds.count(), std::chrono::nanoseconds(timeout - seconds).count()};
    ::sigtimedwait(&child, nullptr, &wait);
}

}  // namespace

// The path is resolved once here because hubRuns compares it for equality with the bundle paths of
// running apps.
HubRun::HubRun(const fs::path& bundle, const std::vector<std::string>& arguments)
    : bundle_(fs::weakly_canonical(bundle)) {
    const auto opened = platform::Bundle::open(bundle_);
    const auto program = opened ? platform::AppBundle::executable(*opened) : std::nullopt;
    if (!opened || !opened->identifier() || !program) fail(ENOENT, "no app bundle at " + bundle_.string());
    identifier_ = *opened->identifier();
    const auto executable = program->string();

    // This has to come before the spawn: a descendant orphaned earlier would go to init and be out
    // of reach of waitpid.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) fail(errno, "become the subreaper");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, as a blocked one stays blocked, so the hub gets
    // default handling for these four as well as an empty mask.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 makes the child's own pid its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno. It is kept so that the
    // attributes can be destroyed before the throw.
    const int error =
        ::posix_spawn(&started_, executable.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) fail(error, "start " + executable);
}

int HubRun::wait(const sigset_t& stops) {
    sigset_t awaited = stops;
    sigaddset(&awaited, SIGCHLD);
    const timespec second{1, 0};
    for (;;) {
        // A timeout gives -1 and falls through to the same look as SIGCHLD does, so the hub is
        // checked at least about once a second.
        const int received = ::sigtimedwait(&awaited, nullptr, &second);
        if (received > 0 && received != SIGCHLD) return received;
        reapEnded(started_, startedEnded_);
        if (!hubRuns()) return 0;
    }
}

bool HubRun::held(pid_t pid) {
    std::string stat;
    try {
        stat = platform::readFile(fs::path("/proc") / std::to_string(pid) / "stat");
    } catch (const std::system_error&) {
        return false;
    }
    // "pid (name) state ...": the name may hold spaces and parentheses, so read after the last.
    // A zombie below this process that is not reaped is one: this process reaps its children as
    // they end, and ends the parents of the others.
    const auto close = stat.rfind(')');
    // In "7 (a b) Z 1" the last parenthesis is at index 6, so the state is at index 8. The size
    // check covers a line cut short.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

bool HubRun::hubRuns() const {
    // startedEnded_ is tested first because a reaped pid may be given to an unrelated process,
    // which would then pass for the hub.
    if (!startedEnded_ && !held(started_)) return true;
    const auto running = platform::RunningApplication::withBundleIdentifier(identifier_);
    return std::any_of(running.begin(), running.end(), [this](const platform::RunningApplication& app) {
        return app.bundleURL() == bundle_;
    });
}

std::vector<std::string> HubRun::endAll(std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    std::set<pid_t> asked;
    bool ignored = false;
    int heldOnly = 0;
    // The pid -1 matches no reaped child, so nothing is watched here. The loop ends when no child
    // is left or when only held ones remain.
    while (reapEnded(-1, ignored)) {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        // The tree is read anew each round, so a process started since the last one is asked to
        // end too. The first entry is this process, which subspan(1) leaves out.
        const auto tree = platform::ProcessTree::withDescendants(::getpid());
        std::vector<pid_t> living;
        for (const pid_t pid : std::span(tree).subspan(1))
            if (!held(pid)) living.push_back(pid);
        // Only held ones twice in a row, a tenth of a second apart: one that had just ended is
        // reaped by then.
        heldOnly = living.empty() ? heldOnly + 1 : 0;
        if (heldOnly == 2) break;
        // Each pid gets SIGTERM once, since insert reports only the first time, but SIGKILL in
        // every round after the deadline. A grace of zero kills in the first round without asking.
        for (const pid_t pid : living) {
            if (late) {
                ::kill(pid, SIGKILL);
            } else if (asked.insert(pid).second) {
                ::kill(pid, SIGTERM);
            }
        }
        waitForChild(std::chrono::milliseconds(100));
    }
    std::vector<std::string> left;
    const auto tree = platform::ProcessTree::withDescendants(::getpid());
    for (const pid_t pid : std::span(tree).subspan(1)) left.push_back(described(pid));
    return left;
}

}  // namespace demo
