#include "Platform/Workspace/ProcessReader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Workspace/RunningApplication.h"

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
struct Process {
    std::optional<fs::path> executable;
    std::vector<std::string> arguments = {};
    std::optional<fs::path> workingFolder = {};
};

// A stand-in /proc over the given processes, and a disk on which every path reads as itself and
// each bundle's identifier is its name. Reads of paths under `held` do not answer until release(),
// like paths in a network mount that hangs, or for 20 seconds, so that a reader that waits for them
// without a bound fails its test rather than hang it. Every path read is counted; the access shares
// this object's state, so it may outlive it.
class StandIn {
public:
    explicit StandIn(std::map<pid_t, Process> processes, fs::path held = "/hung")
        : state_(std::make_shared<State>()) {
        state_->processes = std::move(processes);
        state_->held = std::move(held);
    }
    ~StandIn() { release(); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    ProcessReader::Access access() const {
        const auto state = state_;
        const auto process = [state](pid_t pid) -> const Process* {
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
                [state](const fs::path& path) {
                    state->read(path);
                    return path;
                },
                [state](const fs::path& bundle) -> std::optional<std::string> {
                    state->read(bundle);
                    return bundle.stem().string();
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
        std::map<pid_t, Process> processes;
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
    StandIn standIn({{pid[0], {"/apps/Good.app/Contents/MacOS/good"}},
                     {pid[1], {"/hung/Stuck.app/Contents/MacOS/stuck"}},
                     {pid[2], {"/usr/bin/python3", {"python3", "-u", "/hung/Script.app/Contents/MacOS/run"}}},
                     {pid[3], {"/usr/bin/perl", {"perl", "/apps/Other.app/Contents/MacOS/run"}}}});
    const ProcessReader reader(standIn.access(), wait);

    // Both stuck reads are waited for together: the listing ends while they still hang.
    const auto first = RunningApplication::all(reader);
    EXPECT_EQ(standIn.stillHeld(), 2) << "the listing waited for a read that does not answer";
    EXPECT_EQ(listed(first), (Listed{{pid[0], "Good"}, {pid[3], "Other"}}));
    for (const auto& app : first) EXPECT_FALSE(app.isTerminated());

    // Asked again while they hang, the reader joins them rather than start more.
    EXPECT_EQ(listed(RunningApplication::withBundleIdentifier("Other", reader)), (Listed{{pid[3], "Other"}}));
    const auto reads = standIn.reads();
    EXPECT_EQ(reads.at("/hung/Stuck.app/Contents/MacOS/stuck"), 1);
    EXPECT_EQ(reads.at("/hung/Script.app/Contents/MacOS/run"), 1);
    EXPECT_EQ(reader.resolve("/hung/Copy.app"), std::nullopt);
    EXPECT_EQ(standIn.stillHeld(), 3);
    EXPECT_EQ(reader.resolve("/apps/Good.app"), fs::path("/apps/Good.app"));
}

TEST(ProcessReader, OnlyAFileWhoseTextLiesInAnAppIsRead) {
    const Children child(1);
    ASSERT_EQ(child.pids().size(), 1u);
    const struct {
        const char* name;
        Process process;
        std::optional<fs::path> read;  // the only file whose links are resolved
    } cases[] = {
        {"an app's executable", {"/a/Tally.app/Contents/MacOS/tally"}, "/a/Tally.app/Contents/MacOS/tally"},
        {"an app's executable replaced on disk",
         {"/a/Tally.app/Contents/MacOS/tally (deleted)"},
         "/a/Tally.app/Contents/MacOS/tally"},
        {"an executable in an app's resources", {"/a/Tally.app/Contents/Resources/tally"}, std::nullopt},
        {"a program started with a file in a mount",
         {"/usr/bin/less", {"less", "/mnt/notes.txt"}},
         std::nullopt},
        {"an interpreter's script after its option",
         {"/usr/bin/python3", {"python3", "-u", "/a/Tally.app/Contents/MacOS/run"}},
         "/a/Tally.app/Contents/MacOS/run"},
        {"a relative script, in the working folder",
         {"/bin/sh", {"sh", "MacOS/run"}, "/a/Tally.app/Contents"},
         "/a/Tally.app/Contents/MacOS/run"},
        {"a relative file outside any app", {"/bin/sh", {"sh", "notes.txt"}, "/mnt/work"}, std::nullopt},
        {"a script whose text climbs out of the app",
         {"/bin/sh", {"sh", "/a/Tally.app/Contents/MacOS/../../../run"}},
         std::nullopt},
        {"only the first argument that is no option",
         {"/bin/sh", {"sh", "/mnt/x", "/a/Tally.app/Contents/MacOS/run"}},
         std::nullopt},
        {"a process that may not be inspected", {std::nullopt}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn standIn({{child.pids()[0], c.process}});
        const auto found = RunningApplication::all(ProcessReader(standIn.access(), wait));
        std::map<fs::path, int> expected;
        if (c.read) expected = {{*c.read, 1}, {"/a/Tally.app", 1}};
        EXPECT_EQ(standIn.reads(), expected);
        const Listed apps = c.read ? Listed{{child.pids()[0], "Tally"}} : Listed{};
        EXPECT_EQ(listed(found), apps);
    }
}

}  // namespace
