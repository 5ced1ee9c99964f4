#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"

namespace platform {

class RunningApplication;

// Finds the processes that run an app's program so that none of them can hold the caller: a
// process started with a path on a network mount that hangs holds only itself. A process runs the
// program when its executable is the program file, or when its executable is the interpreter that
// the program's #! line names and its script is the program (also through a link to it). A process
// that only names the file (tail, less, an editor) runs something else and is never listed, so
// never quit or signalled. What /proc tells of a process (its id, name, the text of its exe and cwd
// links, its arguments) is read directly, as none of it reads a path the process names. A process
// is a candidate only when that text names a file in an X.app/Contents/MacOS folder, or when the
// kernel named the process after its script (a #! start, through a link too); the rest are passed
// over with no path of theirs read. Only a candidate's file is read (its links resolved, its
// bundle's Info.plist, the program's #! line): through the place layer (PlaceReader), all of one
// listing's reads started before any is waited for. A process whose file has not answered in time
// is passed over; a file that hangs holds one thread and delays one listing by about one wait,
// however often it is asked for, and later listings pass it over at once while its place does not
// answer. Any thread.
class ProcessReader {
public:
    // What an app bundle's Info.plist names.
    struct App {
        std::string identifier;
        std::filesystem::path program;  // AppBundle::executable
    };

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
        // The name the kernel gave it (/proc's comm): the file name it was started as, cut to 15
        // bytes, which for a #! start is the script's, not the interpreter's; empty when it has ended.
        std::function<std::string(pid_t)> name;
        // platform::resolvedPath: reads the path, which may not answer.
        std::function<std::filesystem::path(const std::filesystem::path&)> resolve;
        // The bundle's identifier and program; none without either: reads the bundle.
        std::function<std::optional<App>(const std::filesystem::path& bundle)> app;
        // What the program's #! line starts, links resolved: the interpreter it names, or for env the
        // command env finds on the PATH of this program, whose environment the apps it starts get;
        // none without a #! line. Reads the program and those files.
        std::function<std::optional<std::filesystem::path>(const std::filesystem::path& program)> interpreter;
    };
    static Access proc();

    // The files are read through `places`.
    ProcessReader(Access access, PlaceReader places);

    // /proc and the disk through PlaceReader::live(). Made once and never destroyed: a scan on another thread
    // may still use it at exit.
    static const ProcessReader& live();

    // The running app processes whose bundle's identifier `wanted` accepts, in process-id order.
    std::vector<RunningApplication> list(const std::function<bool(const std::string&)>& wanted) const;
    // `path` with its links resolved (platform::resolvedPath); none when it has not answered in time.
    std::optional<std::filesystem::path> resolve(const std::filesystem::path& path) const;

private:
    // The file the process runs as /proc's text names it: its executable, or the script its
    // executable was given as an interpreter; none when that text neither lies in an app bundle nor
    // is the script the kernel named the process after.
    struct Runs {
        std::filesystem::path file;
        std::optional<std::filesystem::path> interpreter;  // the executable, when `file` is its script
    };
    std::optional<Runs> candidate(pid_t pid) const;

    // A candidate's file that is an app's program.
    struct Found {
        std::filesystem::path bundle;  // links resolved
        std::string identifier;
        std::optional<std::filesystem::path> interpreter;  // Access::interpreter
    };

    Access access_;
    PlaceReader places_;
};

}  // namespace platform
