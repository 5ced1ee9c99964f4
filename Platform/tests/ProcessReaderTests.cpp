#include "Platform/Workspace/ProcessReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/RunningApplication.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::ProcessReader;
using platform::RunningApplication;

// Children that wait until the test ends: live process ids for a stand-in /proc, so the reader's
// pidfds refer to real processes.
class Children {
public:
    explicit Children(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;) ::pause();
            }
            if (child > 0) pids_.push_back(child);
        }
    }
    ~Children() {
        for (const pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;

    const std::vector<pid_t>& pids() const { return pids_; }

private:
    std::vector<pid_t> pids_;
};

// What /proc shows of one stand-in process.
struct ProcEntry {
    std::optional<fs::path> executable;
    std::vector<std::string> arguments = {};
    std::optional<fs::path> workingFolder = {};
    std::string name = {};
};

// A stand-in /proc over the given processes, and a disk on which every path reads as itself but
// for the given links, each bundle's identifier is its name and its program Contents/MacOS/<its name
// in lower case>, and every program is a script for /usr/bin/python3. Reads of paths under `held` do
// not answer until release(), like paths in a network mount that hangs, or for 20 seconds, so that
// a reader that waits for them without a bound fails its test rather than hang it. Every path read
// is counted; the access shares this object's state, so it may outlive it.
class StandIn {
public:
    explicit StandIn(std::map<pid_t, ProcEntry> processes, std::map<fs::path, fs::path> links = {},
                     fs::path held = "/hung")
        : state_(std::make_shared<State>()) {
        state_->processes = std::move(processes);
        state_->links = std::move(links);
        state_->held = std::move(held);
    }
    ProcessReader::Access access() const {
        const auto state = state_;
        const auto process = [state](pid_t pid) -> const ProcEntry* {
            const auto found = state->processes.find(pid);
            return found == state->processes.end() ? nullptr : &found->second;
        };
        return {[state] {
                    const std::lock_guard lock(state->mutex);
                    ++state->listings;
                    std::vector<pid_t> pids;
                    for (const auto& [pid, _] : state->processes) pids.push_back(pid);
                    return pids;
                },
                [process](pid_t pid) { return process(pid) ? process(pid)->executable : std::nullopt; },
                [process](pid_t pid) { return process(pid) ? process(pid)->workingFolder : std::nullopt; },
                [process](pid_t pid) {
                    return process(pid) ? process(pid)->arguments : std::vector<std::string>{};
                },
                [process](pid_t pid) { return process(pid) ? process(pid)->name : std::string(); },
                [state](const fs::path& path) {
                    state->read(path);
                    const auto link = state->links.find(path);
                    return link == state->links.end() ? path : link->second;
                },
                [state](const fs::path& bundle) -> std::optional<ProcessReader::App> {
                    state->read(bundle);
                    auto program = bundle.stem().string();
                    std::transform(program.begin(), program.end(), program.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
                    return ProcessReader::App{bundle.stem().string(), bundle / "Contents/MacOS" / program};
                },
                [state](const fs::path& program) -> std::optional<fs::path> {
                    state->read(program);
                    return "/usr/bin/python3";
                }};
    }

    void release() {
        const std::lock_guard lock(state_->mutex);
        if (!state_->released) state_->release.set_value();
        state_->released = true;
    }
    // The paths read so far, each with how many times, in path order.
    std::map<fs::path, int> reads() const {
        const std::lock_guard lock(state_->mutex);
        return state_->reads;
    }
    // How many reads under `held` have started and not ended.
    int stillHeld() const {
        const std::lock_guard lock(state_->mutex);
        return state_->stillHeld;
    }
    int listings() const {
        const std::lock_guard lock(state_->mutex);
        return state_->listings;
    }

private:
    struct State {
        std::map<pid_t, ProcEntry> processes;
        std::map<fs::path, fs::path> links;
        fs::path held;
        std::mutex mutex;
        std::promise<void> release;
        std::shared_future<void> released_ = release.get_future().share();
        bool released = false;
        std::map<fs::path, int> reads;
        int stillHeld = 0;
        int listings = 0;

        void read(const fs::path& path) {
            const bool holds = path.native().starts_with(held.native() + "/");
            {
                const std::lock_guard lock(mutex);
                ++reads[path];
                if (holds) ++stillHeld;
            }
            if (!holds) return;
            released_.wait_for(std::chrono::seconds(20));
            const std::lock_guard lock(mutex);
            --stillHeld;
        }
    };
    std::shared_ptr<State> state_;
};

// Each app found by its process and its identifier.
using Listed = std::vector<std::pair<pid_t, std::string>>;
Listed listed(const std::vector<RunningApplication>& apps) {
    Listed found;
    for (const auto& app : apps) found.emplace_back(app.processIdentifier(), app.bundleIdentifier());
    return found;
}

// A wait far beyond what the reads that answer take, and far below the stand-in's 20 s hold.
constexpr auto wait = std::chrono::milliseconds(500);

TEST(ProcessReader, AProcessWhoseFilesDoNotAnswerIsPassedOverAndTheRestAreFound) {
    const Children children(4);
    ASSERT_EQ(children.pids().size(), 4u);
    const auto& pid = children.pids();
    StandIn standIn(
        {{pid[0], {"/apps/Good.app/Contents/MacOS/good"}},
         {pid[1], {"/hung/Stuck.app/Contents/MacOS/stuck"}},
         {pid[2], {"/usr/bin/python3", {"python3", "-u", "/hung/Script.app/Contents/MacOS/script"}}},
         {pid[3], {"/usr/bin/python3", {"python3", "/apps/Other.app/Contents/MacOS/other"}}}});
    const ProcessReader reader(standIn.access(), platform::PlaceReader(platform::PlaceReader::disk(), wait));

    // Both stuck reads are waited for together: the listing ends while they still hang.
    const auto first = RunningApplication::all(reader);
    EXPECT_EQ(standIn.stillHeld(), 2) << "the listing waited for a read that does not answer";
    EXPECT_EQ(listed(first), (Listed{{pid[0], "Good"}, {pid[3], "Other"}}));
    for (const auto& app : first) EXPECT_FALSE(app.isTerminated());

    // Asked again while they hang, the reader joins them rather than start more.
    EXPECT_EQ(listed(RunningApplication::withBundleIdentifier("Other", reader)), (Listed{{pid[3], "Other"}}));
    const auto reads = standIn.reads();
    EXPECT_EQ(reads.at("/hung/Stuck.app/Contents/MacOS/stuck"), 1);
    EXPECT_EQ(reads.at("/hung/Script.app/Contents/MacOS/script"), 1);
    EXPECT_EQ(reader.resolve("/hung/Copy.app"), std::nullopt);
    EXPECT_EQ(standIn.stillHeld(), 3);
    EXPECT_EQ(reader.resolve("/apps/Good.app"), fs::path("/apps/Good.app"));
}

TEST(ProcessReader, AnInstanceRunsTheProgramAndOnlyACandidatesFilesAreRead) {
    const Children child(1);
    ASSERT_EQ(child.pids().size(), 1u);
    const fs::path program = "/a/Tally.app/Contents/MacOS/tally";
    const struct {
        const char* name;
        ProcEntry process;
        bool read;  // whether any file of the process is read
        bool instance;
    } cases[] = {
        {"the program", {program}, true, true},
        {"the program replaced on disk", {"/a/Tally.app/Contents/MacOS/tally (deleted)"}, true, true},
        {"a helper beside the program", {"/a/Tally.app/Contents/MacOS/helper"}, true, false},
        {"an executable in an app's resources", {"/a/Tally.app/Contents/Resources/tally"}, false, false},
        {"the interpreter, its script after its option",
         {"/usr/bin/python3", {"python3", "-u", program}, {}, "python3"},
         true,
         true},
        {"the interpreter, its script relative to the working folder",
         {"/usr/bin/python3", {"python3", "MacOS/tally"}, "/a/Tally.app/Contents", "python3"},
         true,
         true},
        {"the interpreter, through a link it was started as",
         {"/usr/bin/python3", {"/usr/bin/python3", "/home/u/bin/tally"}, {}, "tally"},
         true,
         true},
        {"tail of the program", {"/usr/bin/tail", {"tail", "-f", program}, {}, "tail"}, true, false},
        {"an editor of the program", {"/usr/bin/vim.basic", {"vi", program}, {}, "vi"}, true, false},
        {"the interpreter running another script in the app",
         {"/usr/bin/python3", {"python3", "/a/Tally.app/Contents/MacOS/tool"}, {}, "python3"},
         true,
         false},
        {"the interpreter started as another script",
         {"/usr/bin/python3", {"/usr/bin/python3", "/home/u/bin/tool"}, {}, "tool"},
         true,
         false},
        {"a link the process was not started as",
         {"/usr/bin/less", {"less", "/home/u/bin/tally"}, {}, "less"},
         false,
         false},
        {"a program started with a file in a mount",
         {"/usr/bin/less", {"less", "/mnt/notes.txt"}, {}, "less"},
         false,
         false},
        {"a relative file outside any app",
         {"/usr/bin/dash", {"sh", "notes.txt"}, "/mnt/work", "sh"},
         false,
         false},
        {"a script whose text climbs out of the app",
         {"/usr/bin/python3", {"python3", "/a/Tally.app/Contents/MacOS/../../../tally"}, {}, "python3"},
         false,
         false},
        {"only the first argument that is no option",
         {"/usr/bin/python3", {"python3", "/mnt/x", program}, {}, "python3"},
         false,
         false},
        {"a process that may not be inspected", {std::nullopt}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn standIn({{child.pids()[0], c.process}}, {{"/home/u/bin/tally", program}});
        const auto found = RunningApplication::all(
            ProcessReader(standIn.access(), platform::PlaceReader(platform::PlaceReader::disk(), wait)));
        EXPECT_EQ(!standIn.reads().empty(), c.read);
        EXPECT_EQ(listed(found), (c.instance ? Listed{{child.pids()[0], "Tally"}} : Listed{}));
    }
}

// A started program that is ended, and waited for, when the value dies.
class Started {
public:
    explicit Started(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int input[2];
        if (::pipe(input) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its input stays open, with nothing to read, until it is ended; what it prints is not
            // the test's.
            ::dup2(input[0], STDIN_FILENO);
            ::close(input[0]);
            ::close(input[1]);
            ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        input_ = input[1];
    }
    ~Started() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) ::close(input_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }
    // Whether it runs `executable` (links resolved), which its start may reach in more than one step,
    // and has its name: an exec sets the name after the executable.
    bool runs(const fs::path& executable) const {
        const auto folder = "/proc/" + std::to_string(pid_);
        std::error_code error;
        return fs::read_symlink(folder + "/exe", error) == platform::resolvedPath(executable) &&
               support::read(folder + "/comm") != support::read("/proc/self/comm");
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

// Real processes, /proc and the disk: the kernel's name for a #! start, the program's #! line and
// the PATH that env searches, as the stand-in cannot show them.
TEST(ProcessReader, ARealScriptAppIsFoundAsItRunsAndNotByWhatNamesIt) {
    const support::TempDir dir;
    const auto sh = fs::path("/bin/sh");
    const struct {
        const char* name;
        const char* firstLine;
        std::vector<std::string> start;  // "$program" and "$link" stand for the program and a link to it
        fs::path runs;
        bool instance;
    } cases[] = {
        {"started as its program", "#!/bin/sh", {"$program"}, sh, true},
        {"started through a link", "#!/bin/sh", {"$link"}, sh, true},
        {"started through env", "#!/usr/bin/env sh", {"$program"}, sh, true},
        {"given to its interpreter", "#!/bin/sh", {"sh", "$program"}, sh, true},
        {"tail of it", "#!/bin/sh", {"tail", "-f", "$program"}, "/usr/bin/tail", false},
        {"its interpreter given another script of the app", "#!/bin/sh", {"sh", "$other"}, sh, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = "com.example.reader.row" + std::to_string(++row);
        const auto app = dir.path() / std::to_string(row) / "Tally.app";
        support::writeSampleApp(app, id, "1.0", "1", std::string(c.firstLine) + "\nread line\n");
        const auto program = app / "Contents" / "MacOS" / "Sample";
        const auto link = dir.path() / std::to_string(row) / "tally";
        fs::create_symlink(program, link);
        const auto other = app / "Contents" / "MacOS" / "other";
        fs::copy_file(program, other);
        std::vector<std::string> start;
        for (const auto& word : c.start)
            start.push_back(word == "$program" ? program.string()
                            : word == "$link"  ? link.string()
                            : word == "$other" ? other.string()
                                               : word);

        const Started started(start);
        ASSERT_GT(started.pid(), 0);
        ASSERT_TRUE(support::eventually([&] { return started.runs(c.runs); }));
        const auto found = RunningApplication::withBundleIdentifier(id);
        EXPECT_EQ(listed(found), (c.instance ? Listed{{started.pid(), id}} : Listed{}));
    }
}

}  // namespace
