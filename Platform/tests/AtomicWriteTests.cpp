#include "Platform/Files/AtomicWrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace {

std::atomic<int> umaskCalls{0};

}  // namespace

// Every umask() of this test program comes here and is counted. umask() cannot read the mask
// without setting it, so a call during a write means that, for a moment, every file or folder
// another thread created got the wrong mode.
extern "C" mode_t umask(mode_t mask) noexcept {
    ++umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

long entries(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(AtomicWrite, ReplacesContentAndLeavesNoTemporaryBehind) {
    support::TempDir dir;
    const auto file = dir.path() / "store.json";
    platform::writeAtomically(file, "first");
    platform::writeAtomically(file, "second");
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(entries(dir.path()), 1);
}

// A write cut short (here by a file-size limit, as a full disk would) keeps the old content.
TEST(AtomicWrite, FailedWriteKeepsTheOldContent) {
    support::TempDir dir;
    const auto file = dir.path() / "store.json";
    platform::writeAtomically(file, "old");

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(platform::writeAtomically(file, std::string(64 * 1024, 'x')), std::system_error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(entries(dir.path()), 1);
}

TEST(AtomicWrite, GivesTheUsualModeWithoutTouchingTheUmask) {
    support::TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const mode_t saved = ::umask(mask);
        umaskCalls = 0;
        const auto file = dir.path() / ("mask" + std::to_string(mask));
        platform::writeAtomically(file, "x");
        EXPECT_EQ(umaskCalls, 0);
        ::umask(saved);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    }
}

TEST(AtomicWrite, NeverReplacesAFolder) {
    support::TempDir dir;
    const auto target = dir.path() / "folder";
    std::filesystem::create_directories(target / "inside");
    EXPECT_THROW(platform::writeAtomically(target, "x"), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(entries(dir.path()), 1);
}

}  // namespace
