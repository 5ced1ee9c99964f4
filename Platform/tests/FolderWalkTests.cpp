#include "Platform/Files/FolderWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <mutex>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using platform::FolderWalk;

TEST(FolderWalk, ShowsEveryItemOnceTheTopFirstWithoutFollowingLinks) {
    support::TempDir dir;
    const auto top = dir.path() / "top";
    fs::create_directories(top / "a" / "b");
    fs::create_directories(dir.path() / "outside" / "hidden");
    std::ofstream(top / "a" / "b" / "file") << "x";
    fs::create_symlink(dir.path() / "outside", top / "a" / "link");
    std::mutex lock;
    std::map<std::string, mode_t> seen;
    std::string first;
    ASSERT_TRUE(FolderWalk::walk(top, 4, [&](const FolderWalk::Item& item) {
        std::lock_guard guard(lock);
        if (seen.empty()) first = item.name.empty() ? "(top)" : item.name;
        EXPECT_TRUE(seen.emplace(item.name, item.status.st_mode & S_IFMT).second) << item.name;
        return true;
    }));
    EXPECT_EQ(first, "(top)");
    EXPECT_EQ(
        seen,
        (std::map<std::string, mode_t>{
            {"", S_IFDIR}, {"a", S_IFDIR}, {"a/b", S_IFDIR}, {"a/b/file", S_IFREG}, {"a/link", S_IFLNK}}));
}

TEST(FolderWalk, AFolderIsListedAfterItsVisitAndAStopOrASwapEndsTheWalk) {
    support::TempDir dir;
    fs::create_directories(dir.path() / "folder");
    // What the visit of a folder puts in it is listed: the folder is read only after its visit.
    std::mutex lock;
    bool sawAdded = false;
    EXPECT_TRUE(FolderWalk::walk(dir.path(), 2, [&](const FolderWalk::Item& item) {
        if (item.name == "folder") std::ofstream(dir.path() / "folder" / "added") << "x";
        std::lock_guard guard(lock);
        sawAdded = sawAdded || item.name == "folder/added";
        return true;
    }));
    EXPECT_TRUE(sawAdded);
    EXPECT_FALSE(
        FolderWalk::walk(dir.path(), 2, [](const FolderWalk::Item& item) { return item.name != "folder"; }));
    // A folder swapped for another after it was found is not entered.
    bool swapped = false, enteredSwapped = false;
    EXPECT_FALSE(FolderWalk::walk(dir.path(), 1, [&](const FolderWalk::Item& item) {
        if (item.name == "folder" && !swapped) {
            swapped = true;
            fs::rename(dir.path() / "folder", dir.path() / "moved");
            fs::create_directories(dir.path() / "folder" / "planted");
        }
        enteredSwapped = enteredSwapped || item.name == "folder/planted";
        return true;
    }));
    EXPECT_FALSE(enteredSwapped);
    EXPECT_FALSE(FolderWalk::walk(dir.path() / "missing", 2, [](const FolderWalk::Item&) { return true; }));
}
