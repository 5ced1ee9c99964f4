/*
 * Tests that a file system call on a path below a watched folder, made on the thread marked as the
 * window's, fails with EIO and is reported once, and that other reaches pass unreported. The
 * fixture builds the folder, the file and the trap, marks the current thread last and unmarks it
 * first. Both tests walk a table of lambdas. The first clears the reports before each case and
 * checks the one that follows; the second lets them gather and expects none at the end.
 */
#include "tests/support/PlaceTrap.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Workspace/PlaceReader.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A watched folder with a file in it, and this thread as the window's while the test runs.
class PlaceTrapTest : public testing::Test {
protected:
    // The members, the trap among them, exist before this body runs. Marking the thread comes
    // last, so that creating the folder and file is not itself caught.
    PlaceTrapTest() {
        fs::create_directories(watched / "Applications");
        support::write(file, "x");
        platform::PlaceReader::forbidThread(std::this_thread::get_id());
    }
    // A default thread id stands for no thread. It is set before the members go, so that removing
    // the temporary folder is not caught.
    ~PlaceTrapTest() override { platform::PlaceReader::forbidThread({}); }

    support::TempDir root;
    fs::path watched = root.path() / "home";
    fs::path file = watched / "Applications" / "Tally.app";
    std::vector<std::string> reports;
    // Declared after `reports`, which its callback fills, so that it is destroyed before them.
    support::PlaceTrap trap{[this](const std::string& message) { reports.push_back(message); }, {watched}};
};

// Every way to the file system ends in a call of the C library that the trap sees, named.
TEST_F(PlaceTrapTest, CatchesEachWayOnTheWindowsThread) {
    const auto path = file.string();
    // `call` is the C library function the report must name, which may differ from the one the
    // lambda uses: fs::exists ends in stat. `failed` returns true when the call was refused.
    const struct {
        const char* name;
        const char* call;
        std::function<bool()> failed;
    } cases[] = {
        {"filesystem exists", "stat",
         [&] {
             std::error_code error;
             return !fs::exists(file, error) && error.value() == EIO;
         }},
        {"filesystem listing", "openat",
         [&] {
             std::error_code error;
             fs::directory_iterator(file.parent_path(), error);
             return error.value() == EIO;
         }},
        {"filesystem canonical", "realpath",
         [&] {
             std::error_code error;
             // On an error canonical returns an empty path; here any error code will do.
             return fs::canonical(file, error).empty() && error;
         }},
        {"stream", "fopen64", [&] { return !std::ifstream(file).is_open(); }},
        {"open creating", "open",
         [&] { return ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600) == -1; }},
        {"openat", "openat",
         [&] { return ::openat(AT_FDCWD, path.c_str(), O_RDONLY) == -1 && errno == EIO; }},
        {"lstat", "lstat",
         [&] {
             struct stat info {};
             return ::lstat(path.c_str(), &info) == -1 && errno == EIO;
         }},
        {"statx", "statx",
         [&] {
             struct statx info {};
             return ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &info) == -1 && errno == EIO;
         }},
        {"access", "access", [&] { return ::access(path.c_str(), R_OK) == -1 && errno == EIO; }},
        {"readlink", "readlink",
         [&] {
             char target[PATH_MAX];
             return ::readlink(path.c_str(), target, sizeof target) == -1 && errno == EIO;
         }},
        {"fopen", "fopen", [&] { return std::fopen(path.c_str(), "r") == nullptr && errno == EIO; }},
        {"relative to a folder", "fstatat",
         [&] {
             int folder = -1;
             {
                 // Excuses just the open, for this scope. Uncovered, it would be refused and leave
                 // no descriptor to test with, and add a report of its own.
                 const support::PlaceTrap::Excused excused;
                 folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
             }
             struct stat info {};
             // The name is relative, so the watched folder can be told only from the descriptor.
             // errno is read before the close, which may change it.
             const bool failed = ::fstatat(folder, "Tally.app", &info, 0) == -1 && errno == EIO;
             ::close(folder);
             return failed;
         }},
        {"flock of a file opened before", "flock",
         [&] {
             int fd = -1;
             {
                 const support::PlaceTrap::Excused excused;
                 fd = ::open(path.c_str(), O_RDONLY);
             }
             // flock gets no path at all, yet the report must still name the folder the file lies
             // in.
             const bool failed = ::flock(fd, LOCK_EX | LOCK_NB) == -1 && errno == EIO;
             ::close(fd);
             return failed;
         }},
        {"scandir", "scandir",
         [&] {
             dirent** items = nullptr;
             return ::scandir(file.parent_path().c_str(), &items, nullptr, nullptr) == -1 && errno == EIO;
         }},
        {"nftw", "nftw",
         [&] {
             // Returning 0 would let the walk go on; the case expects nftw to be refused as a
             // whole.
             const auto visit = [](const char*, const struct stat*, int, FTW*) { return 0; };
             return ::nftw(file.parent_path().c_str(), visit, 4, FTW_PHYS) == -1 && errno == EIO;
         }},
        {"fdopendir of a folder opened before", "fdopendir",
         [&] {
             int folder = -1;
             {
                 const support::PlaceTrap::Excused excused;
                 folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
             }
             // A failed fdopendir leaves the descriptor with its caller, so it is still closed
             // here.
             const bool failed = ::fdopendir(folder) == nullptr && errno == EIO;
             ::close(folder);
             return failed;
         }},
        {"utimensat", "utimensat",
         [&] { return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == -1 && errno == EIO; }},
        {"fchmodat", "fchmodat",
         [&] { return ::fchmodat(AT_FDCWD, path.c_str(), 0600, 0) == -1 && errno == EIO; }},
        {"inotify_add_watch", "inotify_add_watch",
         [&] {
             // Making the inotify instance names no path, so only adding the watch is expected to
             // be reported.
             const int watch = ::inotify_init1(IN_CLOEXEC);
             const bool failed = ::inotify_add_watch(watch, path.c_str(), IN_MODIFY) == -1 && errno == EIO;
             ::close(watch);
             return failed;
         }},
        {"execve", "execve",
         [&] {
             // Just the terminating null: the call is to be refused before any program could see
             // its arguments.
             char* const arguments[] = {nullptr};
             return ::execve(path.c_str(), arguments, environ) == -1 && errno == EIO;
         }},
        {"a raw system call", "syscall",
         [&] { return ::syscall(SYS_openat, AT_FDCWD, path.c_str(), O_RDONLY, 0) == -1 && errno == EIO; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        EXPECT_TRUE(c.failed());
        // Exactly one: a library function that makes several calls inside must not be reported
        // twice. It is an ASSERT because the checks below read reports[0].
        ASSERT_EQ(reports.size(), 1u);
        // The words on both sides keep similar names apart: " called open on " matches neither
        // "called openat on" nor "called fopen on". The folder is looked for rather than the file,
        // as some cases reach the folder itself or another name in it.
        EXPECT_NE(reports[0].find(std::string(" called ") + c.call + " on " + file.parent_path().string()),
                  std::string::npos)
            << reports[0];
        EXPECT_NE(reports[0].find("window's thread"), std::string::npos);
    }
}

TEST_F(PlaceTrapTest, LetsWhatIsNotTheWindowsReachOfAPlacePass) {
    support::TempDir elsewhere;
    const struct {
        const char* name;
        std::function<bool()> reads;
    } cases[] = {
        {"another thread",
         [&] {
             bool found = false;
             // Joined before `found` is read, so the two threads never touch it at once.
             std::thread([&] { found = fs::exists(file); }).join();
             return found;
         }},
        {"a folder not watched", [&] { return fs::exists(elsewhere.path()); }},
        {"a child the window's thread forked (to start an app)",
         [&] {
             const pid_t child = ::fork();
             // The answer travels in the exit status, since changes the child makes to its copy of
             // the memory do not show here. _exit leaves without running the test program's own
             // exit handlers.
             if (child == 0) ::_exit(::access(file.c_str(), F_OK) == 0 ? 0 : 1);
             // Should waitpid fail, -1 stays, which WIFEXITED does not take for a normal exit, so
             // the case fails.
             int status = -1;
             ::waitpid(child, &status, 0);
             return WIFEXITED(status) && WEXITSTATUS(status) == 0;
         }},
        {"the test's own hand",
         [&] {
             const support::PlaceTrap::Excused excused;
             return fs::exists(file);
         }},
        {"the hub's own settings below a watched folder",
         [&] {
             // Lasts to the end of the lambda, so both the write and the look below happen while
             // the settings folder lies under the watched one.
             const support::ScopedEnv config{{"XDG_CONFIG_HOME", (watched / "config").string()}};
             {
                 // Only making the folder is excused; the write and the look at defaults.json must
                 // pass on their own.
                 const support::PlaceTrap::Excused excused;
                 fs::create_directories(watched / "config");
             }
             support::write(watched / "config" / "defaults.json", "{}");
             return fs::exists(watched / "config" / "defaults.json");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.reads());
    }
    // Checked once after the loop, so a reach caught in any of the cases fails here.
    EXPECT_EQ(trap.caught(), 0);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
