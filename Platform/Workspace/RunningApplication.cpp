#include "Platform/Workspace/RunningApplication.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <system_error>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/ApplicationBus.h"
#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/WindowActivation.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> commandLine(const fs::path& process) {
    std::string bytes;
    try {
        bytes = readFile(process / "cmdline");
    } catch (const std::system_error&) {
        // The process has ended: it has no arguments left to match.
    }
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// The app bundle the process runs from: its executable's, else that of the script an interpreter
// was given, which is the first argument that is not an option (the kernel passes a #! line's
// own option before the script's path).
std::optional<fs::path> bundleOf(const fs::path& process) {
    std::error_code error;
    auto executable = fs::read_symlink(process / "exe", error);
    if (error) return std::nullopt;
    // An executable replaced on disk while it runs is still the bundle's.
    constexpr std::string_view deleted = " (deleted)";
    if (auto text = executable.string(); text.ends_with(deleted))
        executable = text.substr(0, text.size() - deleted.size());
    if (auto app = enclosingAppBundle(executable)) return app;

    const auto arguments = commandLine(process);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].empty() || arguments[i].starts_with('-')) continue;
        // A relative script path is relative to the process's working folder.
        const auto script = resolvedPath(process / "cwd" / arguments[i]);
        if (auto app = enclosingAppBundle(script)) return app;
        break;
    }
    return std::nullopt;
}

// A Wayland compositor brings a window forward only for a request carrying an xdg-activation
// token, and the bus call has none to hand on: there an app that was only asked may stay behind.
bool tokenRequired() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (session && std::string_view(session) == "wayland");
}

bool hasExited(int pidfd) {
    pollfd entry{pidfd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, 0);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return true;
    }
}

}  // namespace

RunningApplication::RunningApplication(int pidfd, pid_t pid, std::filesystem::path bundle,
                                       std::string identifier)
    : pidfd_(std::make_shared<const FileDescriptor>(pidfd)),
      pid_(pid),
      bundle_(std::move(bundle)),
      identifier_(std::move(identifier)) {}

std::vector<RunningApplication> RunningApplication::withBundleIdentifier(std::string_view identifier) {
    return listing([identifier](const std::string& found) { return found == identifier; });
}

std::vector<RunningApplication> RunningApplication::all() {
    return listing([](const std::string&) { return true; });
}

std::vector<RunningApplication> RunningApplication::listing(
    const std::function<bool(const std::string&)>& wanted) {
    std::vector<std::pair<pid_t, fs::path>> candidates;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        if (auto pid = ProcessTree::processId(it->path().filename().string()))
            candidates.emplace_back(*pid, it->path());
    }
    std::sort(candidates.begin(), candidates.end());

    std::map<fs::path, std::optional<std::string>> identifiers;
    std::vector<RunningApplication> result;
    for (const auto& [pid, folder] : candidates) {
        // Opened before the process is read, and checked afterwards: while the process is
        // alive its id cannot be given to another, so what was read belongs to it.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (pidfd < 0) continue;
        RunningApplication candidate(pidfd, pid, {}, {});
        const auto app = bundleOf(folder);
        if (!app) continue;
        auto bundle = resolvedPath(*app);
        auto [known, inserted] = identifiers.try_emplace(bundle);
        if (inserted) {
            if (const auto opened = Bundle::open(bundle)) known->second = opened->identifier();
        }
        if (!known->second || !wanted(*known->second) || hasExited(pidfd)) continue;
        candidate.bundle_ = std::move(bundle);
        candidate.identifier_ = *known->second;
        result.push_back(std::move(candidate));
    }
    return result;
}

bool RunningApplication::terminate() const {
    // An ended process that nobody has reaped yet would still accept the signal.
    return !isTerminated() && ::syscall(SYS_pidfd_send_signal, pidfd_->get(), SIGTERM, nullptr, 0) == 0;
}

bool RunningApplication::activate() const {
    if (isTerminated()) return false;
    const auto processes = ProcessTree::withDescendants(pid_);
    // Its window comes forward too when the app answered on the bus: the server or a window manager
    // keeps back an app's own request for the focus that no recent user action stands behind.
    const bool asked = ApplicationBus::activate(identifier_, processes);
    return WindowActivation::activate(processes) || (asked && !tokenRequired());
}

bool RunningApplication::isTerminated() const {
    return hasExited(pidfd_->get());
}

}  // namespace platform
