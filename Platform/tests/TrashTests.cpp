#include "Platform/Files/Trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a home trash of its own, on the same volume as its items.
class Trash : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(items()); }
    fs::path items() const { return dir_.path() / "items"; }
    fs::path homeTrash() const { return dir_.path() / "data" / "Trash"; }

    support::TempDir dir_;
    support::ScopedEnv env_{{"XDG_DATA_HOME", (dir_.path() / "data").string()}};
};

TEST_F(Trash, MovesTheItemAndRecordsWhereItWas) {
    const auto item = items() / "My Notes%.txt";
    support::write(item, "notes");

    const auto trashed = platform::moveToTrash(item);

    EXPECT_EQ(trashed, homeTrash() / "files" / "My Notes%.txt");
    EXPECT_FALSE(fs::exists(item));
    EXPECT_EQ(support::read(trashed), "notes");
    const auto info = support::read(homeTrash() / "info" / "My Notes%.txt.trashinfo");
    EXPECT_EQ(
        info.rfind("[Trash Info]\nPath=" + (items() / "My%20Notes%25.txt").string() + "\nDeletionDate=", 0),
        0u)
        << info;
    EXPECT_EQ((fs::status(homeTrash()).permissions() & fs::perms::all), fs::perms::owner_all);
}

TEST_F(Trash, ANameAlreadyInTheTrashGetsAFreeOne) {
    const struct {
        const char* name;
        std::vector<std::string> inInfo;   // names whose .trashinfo is there
        std::vector<std::string> inFiles;  // names with a file but no .trashinfo (left by a crash)
        const char* expect;
    } cases[] = {
        {"Notes.txt", {"Notes.txt"}, {}, "Notes 2.txt"},
        {"Notes.txt", {"Notes.txt", "Notes 2.txt"}, {}, "Notes 3.txt"},
        {"App.app", {}, {"App.app"}, "App 2.app"},
        {"README", {"README"}, {}, "README 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(homeTrash());
        fs::create_directories(homeTrash() / "info");
        fs::create_directories(homeTrash() / "files");
        for (const auto& name : c.inInfo) {
            support::write(homeTrash() / "info" / (name + ".trashinfo"), "kept");
            support::write(homeTrash() / "files" / name, "kept");
        }
        for (const auto& name : c.inFiles) support::write(homeTrash() / "files" / name, "kept");
        const auto item = items() / c.name;
        support::write(item, "new");

        const auto trashed = platform::moveToTrash(item);

        EXPECT_EQ(trashed.filename(), c.expect);
        EXPECT_EQ(support::read(trashed), "new");
        EXPECT_TRUE(fs::exists(homeTrash() / "info" / (std::string(c.expect) + ".trashinfo")));
        for (const auto& name : c.inInfo) EXPECT_EQ(support::read(homeTrash() / "files" / name), "kept");
        for (const auto& name : c.inFiles) EXPECT_EQ(support::read(homeTrash() / "files" / name), "kept");
        // A file that lost its .trashinfo is not given one of ours.
        for (const auto& name : c.inFiles)
            EXPECT_FALSE(fs::exists(homeTrash() / "info" / (name + ".trashinfo")));
    }
}

TEST_F(Trash, ConcurrentMovesOfSameNamedItemsBothSucceed) {
    constexpr int movers = 8;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(homeTrash());
        std::vector<fs::path> sources;
        for (int i = 0; i < movers; ++i) {
            const auto folder = items() / std::to_string(i);
            fs::create_directories(folder);
            sources.push_back(folder / "Report.pdf");
            support::write(sources.back(), std::to_string(i));
        }
        std::vector<fs::path> trashed(movers);
        std::vector<std::thread> threads;
        for (int i = 0; i < movers; ++i) {
            threads.emplace_back([&, i] { trashed[i] = platform::moveToTrash(sources[i]); });
        }
        for (auto& thread : threads) thread.join();

        std::set<fs::path> distinct(trashed.begin(), trashed.end());
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(movers));
        for (int i = 0; i < movers; ++i) {
            EXPECT_EQ(support::read(trashed[i]), std::to_string(i));
            const auto info =
                support::read(homeTrash() / "info" / (trashed[i].filename().string() + ".trashinfo"));
            EXPECT_NE(info.find("Path=" + sources[i].string() + "\n"), std::string::npos) << info;
        }
    }
}

TEST_F(Trash, AMissingItemFailsAndLeavesNoTrashInfo) {
    EXPECT_THROW(platform::moveToTrash(items() / "gone.txt"), std::system_error);
    EXPECT_FALSE(fs::exists(homeTrash() / "info" / "gone.txt.trashinfo"));
}

// The shared-memory folder is a volume of its own on Linux; skipped where it is not.
class VolumeTrash : public Trash {
protected:
    void SetUp() override {
        Trash::SetUp();
        struct stat shm {
        }, tmp{};
        if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.path().c_str(), &tmp) != 0 ||
            shm.st_dev == tmp.st_dev || ::access("/dev/shm", W_OK) != 0)
            GTEST_SKIP() << "no writable second volume";
        trash_ = fs::path("/dev/shm") / (".Trash-" + std::to_string(::getuid()));
        trashExisted_ = fs::exists(trash_);
        std::string pattern = "/dev/shm/porvalis-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
        for (const auto& name : made_) {
            fs::remove(trash_ / "files" / name, ignored);
            fs::remove(trash_ / "info" / (name + ".trashinfo"), ignored);
        }
        if (!trashExisted_ && !trash_.empty()) fs::remove_all(trash_, ignored);
        Trash::TearDown();
    }

    fs::path trash_;
    fs::path folder_;
    bool trashExisted_ = true;
    std::vector<std::string> made_;
};

// One test for both cases: the volume's trash folder is shared by every process of this user.
TEST_F(VolumeTrash, AnItemOnAnotherVolumeGoesToThatVolumesOwnTrashOnly) {
    const auto item = folder_ / "clip.txt";
    support::write(item, "clip");
    if (!trashExisted_) {
        fs::create_directories(folder_ / "elsewhere");
        fs::create_directory_symlink(folder_ / "elsewhere", trash_);
        EXPECT_EQ(platform::trashFolder(item), std::nullopt);
        EXPECT_THROW(platform::moveToTrash(item), std::system_error);
        EXPECT_EQ(support::read(item), "clip");
        EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
        fs::remove(trash_);
    }

    EXPECT_EQ(platform::trashFolder(item), trash_);
    const auto trashed = platform::moveToTrash(item);
    made_.push_back(trashed.filename().string());

    EXPECT_EQ(trashed.parent_path(), trash_ / "files");
    EXPECT_EQ(support::read(trashed), "clip");
    // Recorded from the volume's top, so it stays right wherever the volume is mounted.
    const auto info = support::read(trash_ / "info" / (trashed.filename().string() + ".trashinfo"));
    const auto relative = fs::path(folder_.filename()) / "clip.txt";
    EXPECT_NE(info.find("\nPath=" + relative.string() + "\n"), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(homeTrash() / "files" / "clip.txt"));
}

TEST(TrashFolder, NoneForAnItemThatCannotBeRead) {
    EXPECT_EQ(platform::trashFolder("/nonexistent-porvalis/item"), std::nullopt);
}

}  // namespace
