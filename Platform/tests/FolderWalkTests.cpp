#include "Platform/Files/FolderWalk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "Platform/Executors/HelperThreads.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using platform::FolderWalk;
using Items = std::vector<FolderWalk::Item>;

TEST(FolderWalk, ShowsEveryItemOnceFolderByFolderTheTopFirstWithoutFollowingLinks) {
    support::TempDir dir;
    const auto top = dir.path() / "top";
    fs::create_directories(top / "a" / "b");
    fs::create_directories(dir.path() / "outside" / "hidden");
    std::ofstream(top / "a" / "b" / "file") << "x";
    fs::create_symlink(dir.path() / "outside", top / "a" / "link");
    std::mutex lock;
    std::map<std::string, mode_t> seen;
    std::vector<std::size_t> batches;
    ASSERT_TRUE(FolderWalk::walk(top, 4, [&](const Items& items) {
        std::lock_guard guard(lock);
        batches.push_back(items.size());
        for (const auto& item : items) {
            EXPECT_TRUE(seen.emplace(item.name, item.status.st_mode & S_IFMT).second) << item.name;
            // Each item can be reached by its name in the folder that holds it.
            struct stat again {};
            if (item.folder >= 0) {
                EXPECT_EQ(::fstatat(item.folder, item.entry(), &again, AT_SYMLINK_NOFOLLOW), 0) << item.name;
                EXPECT_EQ(again.st_ino, item.status.st_ino) << item.name;
            }
        }
        return true;
    }));
    EXPECT_EQ(
        seen,
        (std::map<std::string, mode_t>{
            {"", S_IFDIR}, {"a", S_IFDIR}, {"a/b", S_IFDIR}, {"a/b/file", S_IFREG}, {"a/link", S_IFLNK}}));
    // The top alone, then the top's one folder, a's two items, b's file.
    EXPECT_EQ(batches, (std::vector<std::size_t>{1, 1, 2, 1}));
}

TEST(FolderWalk, AFolderIsListedAfterItsVisitAndAStopOrASwapEndsTheWalk) {
    support::TempDir dir;
    fs::create_directories(dir.path() / "folder");
    const auto has = [](const Items& items, const std::string& name) {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
    };
    // What the visit of a folder puts in it is listed: the folder is read only after its visit.
    std::mutex lock;
    bool sawAdded = false;
    EXPECT_TRUE(FolderWalk::walk(dir.path(), 2, [&](const Items& items) {
        if (has(items, "folder")) std::ofstream(dir.path() / "folder" / "added") << "x";
        std::lock_guard guard(lock);
        sawAdded = sawAdded || has(items, "folder/added");
        return true;
    }));
    EXPECT_TRUE(sawAdded);
    EXPECT_FALSE(FolderWalk::walk(dir.path(), 2, [&](const Items& items) { return !has(items, "folder"); }));
    // A folder swapped for another after it was found is not entered.
    bool swapped = false, enteredSwapped = false;
    EXPECT_FALSE(FolderWalk::walk(dir.path(), 1, [&](const Items& items) {
        if (has(items, "folder") && !swapped) {
            swapped = true;
            fs::rename(dir.path() / "folder", dir.path() / "moved");
            fs::create_directories(dir.path() / "folder" / "planted");
        }
        enteredSwapped = enteredSwapped || has(items, "folder/planted");
        return true;
    }));
    EXPECT_FALSE(enteredSwapped);
    EXPECT_FALSE(FolderWalk::walk(dir.path() / "missing", 2, [](const Items&) { return true; }));
}

// Helpers start through the thread's starter (the place layer's, within a read of it): one that
// starts only after the walk ended finds it over and leaves, and a walk whose helpers never start is
// walked whole on the calling thread.
TEST(FolderWalk, HelpersStartThroughTheThreadsStarterAndAWalkNeedsNone) {
    support::TempDir dir;
    for (int each = 0; each < 20; ++each)
        fs::create_directories(dir.path() / ("folder" + std::to_string(each)));
    for (int each = 0; each < 20; ++each)
        std::ofstream(dir.path() / ("folder" + std::to_string(each)) / "file") << "x";
    const auto walked = [&] {
        std::size_t items = 0;
        EXPECT_TRUE(FolderWalk::walk(dir.path(), 4, [&](const Items& found) {
            items += found.size();
            return true;
        }));
        return items;
    };
    std::vector<std::function<void()>> held;
    {
        const platform::HelperThreads::Within within([&](std::function<void()> helper) {
            held.push_back(std::move(helper));
            return true;
        });
        EXPECT_EQ(walked(), 1u + 20u + 20u);
    }
    EXPECT_EQ(held.size(), 3u);
    for (const auto& helper : held) helper();
    const platform::HelperThreads::Within refusing([](std::function<void()>) { return false; });
    EXPECT_EQ(walked(), 1u + 20u + 20u);
}
