/*
 * Tests a mount that can leave requests unanswered: its root answers, a look below it waits, and
 * ending the mount releases that look with an error. Looks that may block run in a forked child,
 * whose exit status carries the stat's errno back, so the test itself keeps running. The tests
 * poll the child and the mount's list of held requests until the expected state appears. Listings
 * and reads made in the test's own process come only where the mount is expected to answer.
 */
#include "tests/support/HungMount.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A stat of `path` in a child process, which may wait there until the mount ends. A child that
// still waits when its test ends is killed, and dies when the mount does.
class LookInChild {
public:
    explicit LookInChild(const fs::path& path) {
        // Made before the fork, so that the child need not allocate memory, which is unsafe after
        // a fork in a process with threads.
        const auto target = path.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            // No pipe of the test program's stays open here: the server ends when the program does.
            ::close_range(3, ~0U, 0);
            struct stat attributes {};
            ::_exit(::stat(target.c_str(), &attributes) == 0 ? 0 : errno);
        }
    }
    ~LookInChild() {
        // A child whose result is known was already reaped, and its pid may belong to another
        // process by now. There is no wait after the kill: the mount outlives this object in the
        // tests, so waiting here could block for good.
        if (!result_) ::kill(pid_, SIGKILL);
    }
    LookInChild(const LookInChild&) = delete;
    LookInChild& operator=(const LookInChild&) = delete;

    // 0 or the stat's errno once the child ended; none while it waits.
    std::optional<int> result() {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. The result is kept because a reaped
        // child cannot be waited for again. An exit status holds 8 bits, enough for the errno
        // values expected here, such as ECONNABORTED (103).
        if (!result_ && ::waitpid(pid_, &status, WNOHANG) == pid_) result_ = WEXITSTATUS(status);
        return result_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> result_;
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory iterator gives no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

bool holds(const support::HungMount& mount, const support::HungMount::Held& request) {
    const auto held = mount.held();
    return std::find(held.begin(), held.end(), request) != held.end();
}

TEST(HungMount, HoldsEveryLookBelowItsRootUntilItEnds) {
    const support::TempDir source;
    fs::create_directories(source.path() / "Apps" / "Sample.app");
    // `held` names the first component of `look`, since a path is resolved one name at a time: for
    // Apps/Sample.app the walk already stops at Apps.
    const struct {
        const char* name;
        support::HungMount::Setup setup;
        bool hang;
        fs::path look;
        support::HungMount::Held held;
    } cases[] = {
        {"a name its root lists", {.listed = {"Apps"}}, false, "Apps/Sample.app", {"lookup", "Apps"}},
        {"a name its root does not list", {.listed = {"Apps"}}, false, "Elsewhere", {"lookup", "Elsewhere"}},
        {"a mirror that stopped answering",
         {.mirror = source.path()},
         true,
         "Apps/Sample.app",
         {"lookup", "Apps"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::HungMount mount(c.setup);
        // Skips the whole test, not just this case.
        if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
        if (c.hang) mount.hang();

        // Asked from a child first, so that a root that hangs fails the test instead of blocking
        // it in namesIn.
        LookInChild atRoot(mount.path());
        ASSERT_TRUE(support::eventually([&] { return atRoot.result().has_value(); }))
            << "the root does not answer";
        EXPECT_EQ(atRoot.result(), 0);
        EXPECT_EQ(namesIn(mount.path()), std::vector<std::string>{"Apps"});

        LookInChild below(mount.path() / c.look);
        ASSERT_TRUE(support::eventually([&] { return holds(mount, c.held); }));
        // Held by the server, which never answers it: the look cannot have ended.
        EXPECT_EQ(below.result(), std::nullopt);

        mount.end();
        ASSERT_TRUE(support::eventually([&] { return below.result().has_value(); }))
            << "a look below the mount still waits after it ended";
        // Either errno will do: the request was aborted as the connection ended, or it found the
        // connection gone.
        EXPECT_TRUE(below.result() == ECONNABORTED || below.result() == ENOTCONN) << *below.result();
        LookInChild afterwards(mount.path());
        ASSERT_TRUE(support::eventually([&] { return afterwards.result().has_value(); }))
            << "the folder does not answer after the mount ended";
        EXPECT_EQ(afterwards.result(), 0);
        // With the mount gone, the path shows the plain folder beneath it, which is empty.
        EXPECT_TRUE(namesIn(mount.path()).empty());
    }
}

TEST(HungMount, MirrorsItsSourceUntilItHangs) {
    const support::TempDir source;
    fs::create_directories(source.path() / "Apps" / "Sample.app" / "Contents");
    std::ofstream(source.path() / "Apps" / "Sample.app" / "Contents" / "Info.plist") << "<plist/>\n";
    support::HungMount mount({.mirror = source.path()});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();

    {
        // Closed before the mount hangs: closing a file flushes it, which would wait too.
        std::ifstream mirrored(mount.path() / "Apps" / "Sample.app" / "Contents" / "Info.plist");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mirrored), {}), "<plist/>\n");
    }
    EXPECT_EQ(namesIn(mount.path() / "Apps"), std::vector<std::string>{"Sample.app"});
    // Nothing may be held before hang(), or the check further down could pass on an old request.
    EXPECT_TRUE(mount.held().empty());

    mount.hang();
    // The same path was read a moment ago, yet the look must reach the server again rather than be
    // answered from names the kernel remembers.
    LookInChild again(mount.path() / "Apps" / "Sample.app" / "Contents" / "Info.plist");
    ASSERT_TRUE(support::eventually([&] { return holds(mount, {"lookup", "Apps"}); }));
    EXPECT_EQ(again.result(), std::nullopt);
}

}  // namespace
