#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Executors/BoundedWait.h"

namespace platform {

class RunningApplication;

// Finds the processes that run from an app bundle so that none of them can hold the caller: a
// process started with a path on a network mount that hangs holds only itself. What /proc tells of
// a process (its id, the text of its exe and cwd links, its arguments) is read directly, as none of
// it reads a path the process names. A process is a candidate only when that text names a file in
// an X.app/Contents/MacOS folder; the rest are passed over with no path of theirs read. Only a
// candidate's file is read (its links resolved, its bundle's Info.plist): on a thread of its own,
// all of one listing's started before any is waited for, each up to `wait` (BoundedWait). A
// process whose file has not answered by then is passed over; a file that hangs holds one thread
// and delays one listing by about one wait, however often it is asked for. Any thread.
class ProcessReader {
public:
    // How processes and their files are read: /proc and the disk, or a test's stand-in.
    struct Access {
        // The ids of the processes, in any order.
        std::function<std::vector<pid_t>()> processes;
        // The text of the process's exe and cwd links (readlink reads the link, not what it names);
        // none when it has ended or this user may not inspect it.
        std::function<std::optional<std::filesystem::path>(pid_t)> executable;
        std::function<std::optional<std::filesystem::path>(pid_t)> workingFolder;
        // Its command line; empty when it has ended.
        std::function<std::vector<std::string>(pid_t)> arguments;
        // platform::resolvedPath: reads the path, which may not answer.
        std::function<std::filesystem::path(const std::filesystem::path&)> resolve;
        // The CFBundleIdentifier in the bundle's Info.plist, none without one: reads the bundle.
        std::function<std::optional<std::string>(const std::filesystem::path& bundle)> identifier;
    };
    static Access proc();

    // How long the app waits for one listing's files, and for one path resolved.
    static constexpr std::chrono::seconds liveWait{3};

    ProcessReader(Access access, std::chrono::steady_clock::duration wait);

    // /proc and the disk with liveWait. Made once and never destroyed: a scan on another thread may
    // still use it at exit.
    static const ProcessReader& live();

    // The running app processes whose bundle's identifier `wanted` accepts, in process-id order.
    std::vector<RunningApplication> list(const std::function<bool(const std::string&)>& wanted) const;
    // `path` with its links resolved (platform::resolvedPath); none when it has not answered in time.
    std::optional<std::filesystem::path> resolve(const std::filesystem::path& path) const;

private:
    // The file the process runs from as the text /proc gives names it: its executable, else the
    // script an interpreter was given; none when that text lies in no app bundle.
    std::optional<std::filesystem::path> candidate(pid_t pid) const;

    struct Found {
        std::filesystem::path bundle;  // links resolved
        std::optional<std::string> identifier;
    };

    Access access_;
    BoundedWait<std::optional<Found>> files_;
    BoundedWait<std::filesystem::path> paths_;
};

}  // namespace platform
