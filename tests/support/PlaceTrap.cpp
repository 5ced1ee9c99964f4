/*
 * Judges the file calls that PlaceTrapCalls.c intercepts and reports those it catches. An
 * intercepted call asks onWindowThread first and, if that holds, caughtCall with the absolute
 * path; a nonzero answer makes the call fail. Waits that PlaceReader forbids arrive by a callback
 * of their own and are counted and reported alike. Both ways share one state for the whole
 * process, which the constructor fills before it sets the judge.
 */
#include "tests/support/PlaceTrap.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "Platform/Workspace/PlaceReader.h"
#include "tests/support/PlaceTrapCalls.h"
#include "tests/support/ScratchHome.h"

namespace support {
namespace fs = std::filesystem;

namespace {

// The trap's state, which outlives every trap: a call on another thread may still look at it.
struct Watch {
    std::atomic<bool> armed{false};
    // The process that armed it: a child forked or cloned from it (a death test's) is not watched.
    std::atomic<pid_t> process{0};
    std::mutex mutex;
    std::vector<fs::path> folders;
    PlaceTrap::Report report;
    std::atomic<int> caught{0};
};

Watch& trapState() {
    // Never deleted, since file calls can still arrive while the program's static objects are
    // being destroyed.
    static Watch* const kept = new Watch;
    return *kept;
}

// Compares whole path components, so /a/bc is not within /a/b, while /a/b itself is. Links are not
// resolved, and an empty folder holds every place.
bool within(const fs::path& place, const fs::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), place.begin(), place.end());
    return end == folder.end();
}

// The calling thread's stack on standard error, and for frames without a name (the program's own,
// whose names it does not export) the addr2line command that names them.
void printStack() {
    void* frames[48];
    const int depth = ::backtrace(frames, 48);
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::string module;
    std::string offsets;
    for (int index = 0; index < depth; ++index) {
        Dl_info info{};
        if (!::dladdr(frames[index], &info) || info.dli_sname || !info.dli_fname) continue;
        if (module.empty()) module = info.dli_fname;
        // One addr2line command names one module, so frames of a module other than the first one
        // found are left out.
        if (module != info.dli_fname) continue;
        char offset[32];
        // A return address lies just past its call, so 1 is taken off to land inside it: 0x1235
        // past the module's base is printed as 0x1234.
        std::snprintf(
            offset, sizeof offset, " %#zx",
            static_cast<std::size_t>(static_cast<char*>(frames[index]) - static_cast<char*>(info.dli_fbase)) -
                1);
        offsets += offset;
    }
    if (!offsets.empty())
        std::fprintf(stderr, "Named by: addr2line -Cfpie %s%s\n", module.c_str(), offsets.c_str());
}

// Takes no lock, as calls on other threads ask it too. A forked child's thread keeps the same id,
// so only the process id tells it apart.
int onWindowThread() {
    return trapState().armed && std::this_thread::get_id() == platform::PlaceReader::forbiddenThread() &&
           ::getpid() == trapState().process;
}

int caughtCall(const char* call, const char* path) {
    auto& watched = trapState();
    // Folds away dots without touching the disk: /w/../d/x is judged as /d/x.
    const auto place = fs::path(path).lexically_normal();
    PlaceTrap::Report report;
    {
        const std::scoped_lock lock(watched.mutex);
        if (std::ranges::none_of(watched.folders,
                                 [&](const fs::path& folder) { return within(place, folder); }))
            return 0;
        // Copied so that it is called with the lock released; a report that called watch() would
        // otherwise lock the mutex twice.
        report = watched.report;
    }
    // The hub's own places pass even inside a watched folder.
    if (platform::PlaceReader::isOwn(place)) return 0;
    const auto message = "The window's thread (thread " + std::to_string(::syscall(SYS_gettid)) +
                         ") called " + call + " on " + place.string() +
                         ", a place the hub did not choose: it reads one only through PlaceReader, off that "
                         "thread. Called from:";
    std::fprintf(stderr, "%s\n", message.c_str());
    printStack();
    ++watched.caught;
    if (report) report(message + " (the stack is on standard error)");
    return 1;
}

const PorvalisPlaceJudge judge{onWindowThread, caughtCall};

}  // namespace

PlaceTrap::PlaceTrap(Report report, std::vector<fs::path> watched) {
    auto& state = trapState();
    {
        const std::scoped_lock lock(state.mutex);
        state.report = std::move(report);
        state.folders = std::move(watched);
    }
    state.caught = 0;
    state.process = ::getpid();
    // Set after the folders, the report and the process, which a call that sees the trap armed
    // relies on.
    state.armed = true;
    porvalis_place_trap_set(&judge);
    // No folder is compared here: a forbidden wait counts whatever place it is for.
    platform::PlaceReader::onForbiddenRead([](const std::string& message) {
        auto& state = trapState();
        ++state.caught;
        PlaceTrap::Report report;
        {
            const std::scoped_lock lock(state.mutex);
            report = state.report;
        }
        if (report) report(message);
    });
}

PlaceTrap::~PlaceTrap() {
    platform::PlaceReader::onForbiddenRead({});
    porvalis_place_trap_set(nullptr);
    auto& state = trapState();
    state.armed = false;
    // A call that was already being judged may still reach caughtCall, so the report is emptied
    // under the lock and tested there before use.
    const std::scoped_lock lock(state.mutex);
    state.report = {};
}

// An empty list stops file calls from being caught, but not PlaceReader's forbidden waits.
std::vector<fs::path> PlaceTrap::watch(std::vector<fs::path> folders) {
    auto& state = trapState();
    const std::scoped_lock lock(state.mutex);
    return std::exchange(state.folders, std::move(folders));
}

std::vector<fs::path> PlaceTrap::userPlaces(const ScratchHome& home) {
    return {home.home() / "Applications", home.home() / "Downloads", home.home() / "Desktop",
            home.cache() / ("porvalis-staging-" + std::to_string(::getuid()))};
}

int PlaceTrap::caught() const {
    return trapState().caught;
}

// PlaceReader's check and the trap both ask which thread is forbidden: none, meanwhile.
PlaceTrap::Excused::Excused() : forbidden_(platform::PlaceReader::forbiddenThread()) {
    // Made on another thread, this changes nothing.
    if (forbidden_ == std::this_thread::get_id()) platform::PlaceReader::forbidThread({});
}

PlaceTrap::Excused::~Excused() {
    // Has to end on the thread it was made on, or the ban stays lifted. A nested one has saved an
    // empty id, so it leaves the restoring to the outer one.
    if (forbidden_ == std::this_thread::get_id()) platform::PlaceReader::forbidThread(forbidden_);
}

}  // namespace support
