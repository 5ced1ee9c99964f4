#include "Platform/Files/Rename.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Stands in for a file system that refuses renameat2's flags, so the fallback runs here too.
std::atomic<bool> flagsRefused{false};

}  // namespace

extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned int flags) noexcept {
    if (flagsRefused && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

namespace {

namespace fs = std::filesystem;

// Each kind of item, made at a path and recognised again afterwards.
struct Kind {
    const char* name;
    void (*make)(const fs::path&);
    bool (*intact)(const fs::path&);
};

const Kind kinds[] = {
    {"file", [](const fs::path& p) { support::write(p, "file at " + p.filename().string()); },
     [](const fs::path& p) {
         return fs::is_regular_file(fs::symlink_status(p)) &&
                support::read(p) == "file at " + p.filename().string();
     }},
    {"folder",
     [](const fs::path& p) {
         fs::create_directory(p);
         support::write(p / "inside", "kept");
     },
     [](const fs::path& p) {
         return fs::is_directory(fs::symlink_status(p)) && support::read(p / "inside") == "kept";
     }},
    {"empty folder", [](const fs::path& p) { fs::create_directory(p); },
     [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)) && fs::is_empty(p); }},
    {"symlink", [](const fs::path& p) { fs::create_symlink("elsewhere", p); },
     [](const fs::path& p) {
         return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "elsewhere";
     }},
};

class ExclusiveRename : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { flagsRefused = GetParam(); }
    void TearDown() override { flagsRefused = false; }
    support::TempDir dir;
};

TEST_P(ExclusiveRename, NeverReplacesWhatIsThere) {
    for (const auto& source : kinds) {
        for (const auto& target : kinds) {
            SCOPED_TRACE(std::string(source.name) + " onto " + target.name);
            const fs::path from = dir.path() / "from";
            const fs::path to = dir.path() / "to";
            source.make(from);
            target.make(to);

            EXPECT_EQ(platform::renameExclusively(from, to), platform::RenameResult::taken());
            EXPECT_TRUE(source.intact(from));
            EXPECT_TRUE(target.intact(to));
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
            fs::remove_all(from);
            fs::remove_all(to);
        }
    }
}

TEST_P(ExclusiveRename, MovesEachKindToAFreeName) {
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path from = dir.path() / "item";
        const fs::path to = dir.path() / "moved" / "item";
        kind.make(from);
        fs::create_directory(to.parent_path());
        // The check compares the file's text with its name, which stays the same.
        EXPECT_EQ(platform::renameExclusively(from, to), platform::RenameResult::moved());
        EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
        EXPECT_TRUE(kind.intact(to));
        fs::remove_all(to.parent_path());
    }
}

TEST_P(ExclusiveRename, ReportsOtherErrorsAndLeavesTheSource) {
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    EXPECT_EQ(platform::renameExclusively(dir.path() / "missing", dir.path() / "to"),
              platform::RenameResult::failed(ENOENT));
    // A folder cannot move into itself.
    EXPECT_EQ(platform::renameExclusively(folder, folder / "inner"), platform::RenameResult::failed(EINVAL));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_P(ExclusiveRename, ReportsAnotherVolume) {
    std::string pattern = "/dev/shm/porvalis-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "no second volume at /dev/shm";
    const fs::path other = pattern;
    support::write(dir.path() / "file", "here");
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(platform::renameExclusively(dir.path() / "file", other / "file"),
              platform::RenameResult::otherVolume());
    EXPECT_EQ(platform::renameExclusively(dir.path() / "folder", other / "folder"),
              platform::RenameResult::otherVolume());
    EXPECT_EQ(support::read(dir.path() / "file"), "here");
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_TRUE(fs::is_empty(other));
    fs::remove_all(other);
}

INSTANTIATE_TEST_SUITE_P(Flag, ExclusiveRename, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fallback" : "NoReplaceFlag"; });

TEST(ExchangePaths, SwapsTwoItemsOfAnyKind) {
    support::TempDir dir;
    support::write(dir.path() / "a", "was a");
    fs::create_directory(dir.path() / "b");
    support::write(dir.path() / "b" / "inside", "in b");

    platform::exchangePaths(dir.path() / "a", dir.path() / "b");
    EXPECT_EQ(support::read(dir.path() / "b"), "was a");
    EXPECT_EQ(support::read(dir.path() / "a" / "inside"), "in b");
}

TEST(ExchangePaths, ThrowsWhenOneIsMissing) {
    support::TempDir dir;
    support::write(dir.path() / "a", "kept");
    try {
        platform::exchangePaths(dir.path() / "a", dir.path() / "missing");
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_EQ(support::read(dir.path() / "a"), "kept");
}

}  // namespace
