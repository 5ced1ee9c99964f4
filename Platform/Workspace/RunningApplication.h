#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Workspace/ProcessReader.h"

namespace platform {

// One running instance of an app bundle, standing in for the system's running-application
// object. It holds a pidfd taken while the process was known to be the one that runs from the
// bundle, so signalling it never reaches a later process that was given the same id.
class RunningApplication {
public:
    // The processes that run the program (Contents/MacOS/<CFBundleExecutable>) of an app whose
    // CFBundleIdentifier is `identifier`, as ProcessReader finds them: the program itself, or the
    // interpreter its #! line names running it as its script; in process-id order. Processes this
    // user may not inspect, and those whose files do not answer within the reader's wait, are not
    // listed.
    static std::vector<RunningApplication> withBundleIdentifier(
        std::string_view identifier, const ProcessReader& reader = ProcessReader::live());
    // Every process that runs, in the same sense, from an app whose Info.plist names a
    // CFBundleIdentifier, with that identifier; in process-id order.
    static std::vector<RunningApplication> all(const ProcessReader& reader = ProcessReader::live());

    // Takes over `pidfd`, which refers to the process `pid` running from `bundle`.
    RunningApplication(int pidfd, pid_t pid, std::filesystem::path bundle, std::string identifier);

    pid_t processIdentifier() const { return pid_; }
    // The app bundle it runs from, with symbolic links resolved.
    const std::filesystem::path& bundleURL() const { return bundle_; }
    const std::string& bundleIdentifier() const { return identifier_; }

    // Brings the instance forward: asks it through its bundle identifier's
    // org.freedesktop.Application on the session bus, where it answers (an app without a window
    // shows itself so), and brings its window forward (WindowActivation); the process and those
    // it started count as the instance. False when it has ended or neither way reached it; on a
    // Wayland desktop (WAYLAND_DISPLAY, or XDG_SESSION_TYPE "wayland") an answer on the bus alone
    // is false too, as the compositor lets no window forward without an activation token.
    bool activate() const;
    // Asks the process to quit with SIGTERM, which it may handle; false when it could not be sent
    // (it has ended already).
    bool terminate() const;
    bool isTerminated() const;

private:
    std::shared_ptr<const FileDescriptor> pidfd_;
    pid_t pid_;
    std::filesystem::path bundle_;
    std::string identifier_;
};

}  // namespace platform
