/*
 * Checks moving items to the trash, into another folder and back, on real files below a temporary
 * folder. XDG_DATA_HOME points there too, so the trash under test is not the user's own. The
 * shared rule is that a move never replaces an item: trash and move pick a free numbered name,
 * while putBack refuses an occupied place. Refusals arrive as thrown Failure values, which
 * failureOf turns into results that can be compared.
 */
#include "KestrinKit/Files/TrashMove.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace TrashMove = kestrin::TrashMove;
using Failure = TrashMove::Failure;

// Catches Failure only; another exception passes through and fails the test. An empty result means
// that the call threw nothing.
template <typename Call>
std::optional<Failure> failureOf(Call call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

class TrashMoveTest : public ::testing::Test {
protected:
    support::TempDir dir_;
    // Relies on dir_ being built first, and is in force before SetUp and the test body run.
    support::ScopedEnv env_{{"XDG_DATA_HOME", (dir_.path() / "data").string()}};
    fs::path items() const { return dir_.path() / "items"; }
    fs::path trashFiles() const { return dir_.path() / "data" / "Trash" / "files"; }
    void SetUp() override { fs::create_directories(items()); }
};

TEST_F(TrashMoveTest, TrashingANameAlreadyInTheTrashGetsAFreeName) {
    support::write(items() / "Notes.txt", "first");
    const auto first = TrashMove::trash(items() / "Notes.txt");
    // The first move took the file away, so the same path is free to be written again. The number
    // in the trash goes before the extension.
    support::write(items() / "Notes.txt", "second");
    const auto second = TrashMove::trash(items() / "Notes.txt");

    EXPECT_EQ(first, trashFiles() / "Notes.txt");
    EXPECT_EQ(second, trashFiles() / "Notes 2.txt");
    EXPECT_EQ(support::read(first), "first");
    EXPECT_EQ(support::read(second), "second");
}

TEST_F(TrashMoveTest, TwoConcurrentTrashMovesOfSameNamedItemsBothSucceed) {
    // Both threads want the name App.app in each round, and earlier rounds have already filled the
    // low numbers. Finding a free name and taking it must therefore hold up against the other
    // thread doing the same.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::create_directories(items() / "a" / "App.app");
        fs::create_directories(items() / "b" / "App.app");
        support::write(items() / "a" / "App.app" / "which", "a");
        support::write(items() / "b" / "App.app" / "which", "b");
        fs::path a, b;
        std::thread other([&] { b = TrashMove::trash(items() / "b" / "App.app"); });
        a = TrashMove::trash(items() / "a" / "App.app");
        // The other thread writes b, so it must be joined before b is read.
        other.join();

        EXPECT_NE(a, b);
        EXPECT_EQ(support::read(a / "which"), "a");
        EXPECT_EQ(support::read(b / "which"), "b");
    }
    // 20 rounds of two items leave 40 entries, so no item was lost or replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(trashFiles()), fs::directory_iterator()), 40);
}

TEST_F(TrashMoveTest, TrashingWithoutAReadableVolumeIsRefused) {
    // The parent folder does not exist, so there is no volume to find a trash for. hasTrash
    // answers false for the same path instead of throwing.
    EXPECT_EQ(failureOf([&] { TrashMove::trash(items() / "missing" / "x.txt"); }), Failure::noTrash());
    EXPECT_FALSE(TrashMove::hasTrash(items() / "missing" / "x.txt"));
    support::write(items() / "x.txt", "x");
    EXPECT_TRUE(TrashMove::hasTrash(items() / "x.txt"));
}

TEST_F(TrashMoveTest, MovingIntoAFolderNeverReplaces) {
    const auto folder = dir_.path() / "aside";
    fs::create_directories(folder / "App.app");
    fs::create_directories(folder / "App 2.app");
    fs::create_directories(items() / "App.app");
    support::write(items() / "App.app" / "mine", "mine");

    const auto moved = TrashMove::move(items() / "App.app", folder);

    EXPECT_EQ(moved, folder / "App 3.app");
    EXPECT_EQ(support::read(moved / "mine"), "mine");
    // The existing folder is still empty, so the moved one was not merged into it.
    EXPECT_TRUE(fs::is_empty(folder / "App.app"));
}

TEST_F(TrashMoveTest, FreeNames) {
    const auto folder = items();
    // The link's target does not exist. A check that followed links would call the name free, so
    // exists has to look at the link itself.
    fs::create_symlink(folder / "nowhere", folder / "Link");
    const auto taken = [](const fs::path& path) { return TrashMove::exists(path); };
    support::write(folder / "Notes.txt", "");
    support::write(folder / "README", "");

    EXPECT_EQ(TrashMove::freeName("Notes.txt", folder, taken), folder / "Notes 2.txt");
    EXPECT_EQ(TrashMove::freeName("README", folder, taken), folder / "README 2");
    EXPECT_EQ(TrashMove::freeName("Link", folder, taken), folder / "Link 2");  // a dangling link is taken
    EXPECT_EQ(TrashMove::freeName("Free.txt", folder, taken), folder / "Free.txt");
}

TEST_F(TrashMoveTest, PutBack) {
    support::write(items() / "item", "item");
    support::write(items() / "there", "there");
    // A refused putBack leaves the item at the destination as it was.
    EXPECT_EQ(failureOf([&] { TrashMove::putBack(items() / "item", items() / "there"); }),
              Failure::occupied());
    EXPECT_EQ(support::read(items() / "there"), "there");

    // Neither gone nor again exists yet; putBack makes the missing parent folders.
    TrashMove::putBack(items() / "item", items() / "gone" / "again" / "item");
    EXPECT_EQ(support::read(items() / "gone" / "again" / "item"), "item");
    EXPECT_FALSE(TrashMove::exists(items() / "item"));
}

// The shared-memory folder is a volume of its own on Linux; skipped where it is not.
TEST_F(TrashMoveTest, MovingToAnotherVolumeIsRefused) {
    struct stat shm {
    }, tmp{};
    // Equal device numbers mean one volume, where the moves below would succeed and prove nothing.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second volume";
    support::write(items() / "x.txt", "x");

    EXPECT_FALSE(TrashMove::sameVolume(items() / "x.txt", "/dev/shm"));
    EXPECT_EQ(failureOf([&] { TrashMove::move(items() / "x.txt", "/dev/shm"); }), Failure::otherVolume());
    EXPECT_EQ(failureOf([&] {
                  // The process id keeps test runs at the same time from sharing a name in this
                  // common folder.
                  TrashMove::putBack(items() / "x.txt", "/dev/shm/porvalis-x-" + std::to_string(::getpid()));
              }),
              Failure::otherVolume());
    // The refusal comes in place of a copy and delete, so the source keeps its content.
    EXPECT_EQ(support::read(items() / "x.txt"), "x");
}

TEST(TrashMoveFailure, TextAndEquality) {
    EXPECT_STREQ(Failure::failed(13).what(), "failed(13)");
    EXPECT_STREQ(Failure::occupied().what(), "occupied");
    // Equality includes the error code, not just the kind of failure, so comparisons with
    // failureOf are exact.
    EXPECT_NE(Failure::failed(13), Failure::failed(2));
    EXPECT_NE(Failure::noTrash(), Failure::otherVolume());
}

}  // namespace
