#include "Platform/Workspace/RunningApplication.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include "Platform/Workspace/ApplicationBus.h"
#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/WindowActivation.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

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

std::vector<RunningApplication> RunningApplication::withBundleIdentifier(std::string_view identifier,
                                                                         const ProcessReader& reader) {
    return reader.list([identifier](const std::string& found) { return found == identifier; });
}

std::vector<RunningApplication> RunningApplication::all(const ProcessReader& reader) {
    return reader.list([](const std::string&) { return true; });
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
