/*
 * Runs real children, chiefly short /bin/sh scripts, through Process and checks what comes back:
 * their output, their exit code or signal, and whether the run was cut short. A test fills in a
 * Process value first, with its input, environment, time limit or grace, because run() takes its
 * settings from there and returns one finished result. Three tests end with noChildrenLeft(),
 * which asks about the whole test process, so nothing else in it may have a child at that moment.
 */
#include "Platform/Process/Process.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <cerrno>
#include <csignal>
#include <memory>
#include <thread>

#include "tests/support/TempDir.h"

namespace {

using platform::Process;
using namespace std::chrono_literals;

Process shell(const std::string& script) {
    return Process{"/bin/sh", {"-c", script}};
}

// Every child of this process has been reaped.
bool noChildrenLeft() {
    // With WNOHANG the call gives 0 while a child still runs and a process id when an ended one
    // was waiting to be reaped; both make this false. Only -1 with ECHILD means no child is left.
    // A waiting child is reaped by the question itself, so a second call may answer differently.
    return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(Process, DrainsMegabytesOnBothPipesAndFeedsInput) {
    // Writing a lot to standard error first stalls a reader that waits for standard output's end.
    auto result =
        shell("head -c 3000000 /dev/zero >&2; head -c 5000000 /dev/zero; head -c 2000000 /dev/zero >&2")
            .run();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.output.size(), 5000000u);
    // Standard error is written in two parts around standard output, 3000000 + 2000000 bytes, and
    // both must arrive.
    EXPECT_EQ(result.errorOutput.size(), 5000000u);

    // cat writes back while it is still being fed: both sides must move at once.
    std::string input(6000000, '\0');
    // The bytes step through all 251 values before they repeat (0, 138, 25, ...). Since 251
    // divides no power of two, a lost or swapped block of a usual buffer size shifts the pattern
    // and shows in the comparison.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7919 % 251);
    Process cat{"/bin/cat"};
    cat.input = input;
    result = cat.run();
    EXPECT_TRUE(result.succeeded());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of both strings.
    EXPECT_TRUE(result.output == input);
    EXPECT_TRUE(noChildrenLeft());
}

TEST(Process, InputTheChildNeverReadsDoesNotRaiseSigpipe) {
    Process process = shell("exit 0");
    // Far more than a pipe holds, so input is still left to write when the shell exits. By default
    // the SIGPIPE of such a write would end the test process itself.
    process.input = std::string(8000000, 'x');
    const auto result = process.run();
    EXPECT_EQ(result.exitCode, 0);
}

// The child's end of a socket given as its input is closed here once it started: when the child
// ends, a send on the other end fails rather than fill the socket for good.
TEST(Process, KeepsNoCopyOfTheInputItGaveTheChild) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const platform::FileDescriptor ours(fds[0]);
    Process process = shell("read line; echo \"$line\"");
    process.inputFrom = std::make_shared<platform::FileDescriptor>(fds[1]);
    // Sent before the child exists: the socket keeps the line until the shell reads it.
    ASSERT_EQ(::send(ours.get(), "first\n", 6, MSG_NOSIGNAL), 6);
    const auto result = process.run();
    EXPECT_EQ(result.output, "first\n");
    EXPECT_FALSE(process.inputFrom->valid());
    errno = 0;
    // MSG_NOSIGNAL turns the signal for a closed peer into EPIPE, and MSG_DONTWAIT keeps the test
    // from blocking if a copy of the child's end were still open.
    EXPECT_EQ(::send(ours.get(), "second\n", 7, MSG_NOSIGNAL | MSG_DONTWAIT), -1);
    EXPECT_EQ(errno, EPIPE);
}

TEST(Process, ReportsExitCodeOrSignal) {
    // Each row expects either a code or a signal, not both. In the last one $$ is the shell's own
    // id, so it ends by its own SIGUSR1 and has no exit code.
    const struct {
        const char* script;
        std::optional<int> code;
        std::optional<int> signal;
    } cases[] = {
        {"exit 0", 0, std::nullopt},
        {"echo failing >&2; exit 3", 3, std::nullopt},
        {"kill -USR1 $$", std::nullopt, SIGUSR1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = shell(c.script).run();
        EXPECT_EQ(result.exitCode, c.code);
        EXPECT_EQ(result.signal, c.signal);
        EXPECT_EQ(result.interruption, Process::Interruption::none);
        // For the signal row c.code is empty, which is unequal to 0, so succeeded() must be false
        // there too.
        EXPECT_EQ(result.succeeded(), c.code == 0);
    }
}

TEST(Process, ArgumentsReachTheChildUnchanged) {
    const std::vector<std::string> arguments{"a b", "'single'",   "\"double\"", "$HOME",
                                             "*",   "; rm -rf x", "",           "\\n"};
    // printf repeats its format for each argument left, so every argument comes back in its own
    // brackets: "a b" as [a b], and the empty one still visible as [].
    Process printf{"printf", {"[%s]"}};
    printf.arguments.insert(printf.arguments.end(), arguments.begin(), arguments.end());
    const auto result = printf.run();
    std::string expect;
    for (const auto& argument : arguments) expect += "[" + argument + "]";
    EXPECT_EQ(result.output, expect);
}

TEST(Process, UsesTheGivenEnvironmentAndFolder) {
    support::TempDir dir;
    Process process = shell("echo \"$ONLY|$HOME\"; pwd");
    // The map replaces the inherited environment rather than adding to it, so $HOME expands to
    // nothing after the bar.
    process.environment = std::map<std::string, std::string>{{"ONLY", "a value"}};
    process.workingDirectory = dir.path();
    EXPECT_EQ(process.run().output, "a value|\n" + dir.path().string() + "\n");
}

TEST(Process, MissingExecutableOrFolderThrows) {
    support::TempDir dir;
    Process missing{dir.path() / "no-such-tool"};
    Process bare{"porvalis-no-such-tool"};
    Process inMissingFolder{"/bin/true"};
    inMissingFolder.workingDirectory = dir.path() / "gone";
    // A missing path, a bare name that the search does not find, and a good program with a missing
    // folder must all report the same error.
    for (const Process* process : {&missing, &bare, &inMissingFolder}) {
        SCOPED_TRACE(process->executable);
        try {
            process->run();
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        }
    }
    // A start that fails after a child was made must still reap that child.
    EXPECT_TRUE(noChildrenLeft());
}

TEST(Process, CancellationKillsAChildThatIgnoresSigterm) {
    support::TempDir dir;
    const auto ready = dir.path() / "ready";
    // The helper shares the group and the ignored SIGTERM, and holds the pipes too.
    Process process = shell("trap '' TERM; echo started; sleep 60 & touch '" + ready.string() +
                            "'; while :; do sleep 1; done");
    process.terminationGrace = 200ms;
    std::stop_source stop;
    // Waits for the file, which the script makes only after its trap is set and its helper
    // started. An earlier stop could end the shell by SIGTERM, and the expected SIGKILL would not
    // be seen. Declared after `stop` and `ready`, the thread is joined before they go.
    std::jthread canceller([&] {
        while (!std::filesystem::exists(ready)) std::this_thread::sleep_for(10ms);
        stop.request_stop();
    });
    const auto result = process.run(stop.get_token());
    EXPECT_EQ(result.interruption, Process::Interruption::cancelled);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_EQ(result.output, "started\n");
    EXPECT_TRUE(noChildrenLeft());
}

TEST(Process, TimeLimitEndsTheChild) {
    Process process{"sleep", {"60"}};
    process.timeLimit = 100ms;
    const auto result = process.run();
    EXPECT_EQ(result.interruption, Process::Interruption::timedOut);
    // sleep does not ignore SIGTERM, so the first signal ends it and no SIGKILL is needed.
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_FALSE(result.succeeded());
}

TEST(Process, StopRequestedBeforeTheStartRunsNothing) {
    support::TempDir dir;
    std::stop_source stop;
    stop.request_stop();
    const auto result = shell("touch '" + (dir.path() / "ran").string() + "'").run(stop.get_token());
    EXPECT_EQ(result.interruption, Process::Interruption::cancelled);
    // No child ran, so there is no exit code to report.
    EXPECT_FALSE(result.exitCode);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
}

}  // namespace
