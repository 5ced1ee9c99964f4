#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "Platform/Workspace/ProcessReader.h"
#include "Platform/Workspace/RunningApplication.h"

namespace porvalis {

// The running instances of an app that run from one bundle location (compared with links
// resolved); instances of the same app that run from another copy are never touched. The processes
// and the location are read through platform::ProcessReader, so a path that does not answer holds
// none of these for longer than its wait: a process whose files do not answer is passed over, and
// a location that does not answer has no instance.
struct AppControl {
    // The instances of `identifier` that run from `bundle`, in process-id order; none when `bundle`
    // does not answer in time.
    static std::vector<platform::RunningApplication> instancesFrom(
        const std::string& identifier, const std::filesystem::path& bundle,
        const platform::ProcessReader& reader = platform::ProcessReader::live());

    // Whether an instance runs from `bundle` and has not ended.
    static bool isRunning(const std::string& identifier, const std::filesystem::path& bundle);

    // The instances that run, listed once, when first asked, for one scan: asked of each copy it
    // finds, as isRunning is, with no listing more. Any thread; `reader` outlives what it returns.
    using Running = std::function<bool(const std::string& identifier, const std::filesystem::path& bundle)>;
    static Running runningNow(const platform::ProcessReader& reader = platform::ProcessReader::live());

    // Asks every instance that runs from `bundle` to quit (SIGTERM, which it may handle) and waits
    // up to `timeout` on the steady clock, checking every 0.1 s, for all of them to end. True at
    // once when none runs; a stop request ends the wait early. Answers whether all have ended.
    static bool quit(const std::string& identifier, const std::filesystem::path& bundle,
                     std::chrono::duration<double> timeout, std::stop_token stop = {});

    // How long the application waits for an app it quits, to remove or to update it.
    static constexpr std::chrono::seconds quitTimeout{10};

    // isRunning as a value, for the application's system calls and update sessions.
    static const Running running;
};

}  // namespace porvalis
