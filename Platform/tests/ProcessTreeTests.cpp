/*
 * Checks how process ids, parents and descendants are read from /proc, using a small tree of real
 * processes: this one, a child and a grandchild. Family forks the tree and ends it in its
 * destructor, so a test must keep its Family alive while it asks about the ids.
 */
#include "Platform/Workspace/ProcessTree.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

namespace tree = platform::ProcessTree;

// A child that starts a grandchild and waits, under a command name with the spaces and parentheses
// that make /proc/<pid>/stat hard to read.
class Family {
public:
    Family() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::prctl(PR_SET_NAME, "a) b (c) d");
            const pid_t grandchild = ::fork();
            if (grandchild == 0) {
                for (;;) ::pause();
            }
            // Sent after the name is set and the grandchild forked, so once the constructor's read
            // returns, both processes exist and carry the odd name. A failed fork sends -1, which
            // the test's ASSERT_GT catches.
            if (::write(ready[1], &grandchild, sizeof grandchild) != sizeof grandchild) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        if (child_ > 0 && ::read(ready[0], &grandchild_, sizeof grandchild_) != sizeof grandchild_)
            grandchild_ = 0;
        ::close(ready[0]);
    }
    ~Family() {
        // The check matters: kill() with 0 or -1 would signal a whole group or every process it
        // may reach. The grandchild is not waited for, since only its own parent can do that.
        if (grandchild_ > 0) ::kill(grandchild_, SIGKILL);
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    pid_t child() const { return child_; }
    pid_t grandchild() const { return grandchild_; }

private:
    pid_t child_ = -1;
    pid_t grandchild_ = 0;
};

TEST(ProcessTree, ProcessIdsAreTheNumericEntriesOfProc) {
    // The whole name must be a positive number: "12a" must not read as 12.
    const struct {
        const char* name;
        std::optional<pid_t> expect;
    } cases[] = {
        {"1", 1},
        {"4321", 4321},
        {"self", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree::processId(c.name), c.expect);
    }
}

TEST(ProcessTree, FindsParentsAndEveryProcessBelow) {
    const Family family;
    ASSERT_GT(family.child(), 0);
    ASSERT_GT(family.grandchild(), 0);
    EXPECT_EQ(tree::parentOf(family.child()), ::getpid());
    EXPECT_EQ(tree::parentOf(family.grandchild()), family.child());

    const auto below = tree::withDescendants(::getpid());
    ASSERT_FALSE(below.empty());
    EXPECT_EQ(below.front(), ::getpid());
    // The position of a process in the list, or the list's size when it is absent. That the
    // grandchild's is below the size therefore proves it was found, and the child, which comes
    // before it, as well.
    const auto at = [&](pid_t pid) { return std::find(below.begin(), below.end(), pid) - below.begin(); };
    EXPECT_LT(at(family.child()), at(family.grandchild()));
    EXPECT_LT(at(family.grandchild()), static_cast<std::ptrdiff_t>(below.size()));
    EXPECT_EQ(tree::withDescendants(family.grandchild()), std::vector<pid_t>{family.grandchild()});
}

TEST(ProcessTree, AnEndedProcessHasNoParent) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Asked only after waitpid: until it is reaped, an ended child keeps its entry in /proc,
    // parent included.
    EXPECT_EQ(tree::parentOf(child), std::nullopt);
}

}  // namespace
