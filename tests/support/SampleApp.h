#pragma once
#include <filesystem>
#include <string>

#include "Platform/Workspace/RunningApplication.h"

namespace support {

// Executables for sample apps: shell scripts that stay running until they are signalled. Once
// the signal disposition is set they write "<bundle>.ready" beside the bundle.
inline constexpr const char* quitsOnTerminate =
    "#!/bin/sh\ntrap 'exit 0' TERM\ntouch \"${0%/Contents/MacOS/*}.ready\"\nwhile :; do sleep 0.05; done\n";
inline constexpr const char* ignoresTerminate =
    "#!/bin/sh\ntrap '' TERM\ntouch \"${0%/Contents/MacOS/*}.ready\"\nwhile :; do sleep 0.05; done\n";

// Writes `app` (Name.app) with an Info.plist naming the identifier, the version and build when
// they are not empty, and the executable "Sample" holding `script`.
void writeSampleApp(const std::filesystem::path& app, const std::string& identifier,
                    const std::string& version = "1.0", const std::string& build = "1",
                    const std::string& script = quitsOnTerminate);

// A sample app opened through the workspace, ready for signals; killed when the value dies if it
// still runs, so a failing test leaves nothing behind.
class LaunchedApp {
public:
    explicit LaunchedApp(const std::filesystem::path& app);
    ~LaunchedApp();
    LaunchedApp(const LaunchedApp&) = delete;
    LaunchedApp& operator=(const LaunchedApp&) = delete;

    const platform::RunningApplication& instance() const { return instance_; }
    // Waits up to `seconds` for the instance to end.
    bool ends(double seconds) const;

private:
    platform::RunningApplication instance_;
};

}  // namespace support
