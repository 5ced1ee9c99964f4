/*
 * Checks volume queries on a temporary folder and /proc: which paths share a volume, where its top
 * lies, its state and space, and which paths count as removable mounts. A missing path gives false
 * or no value.
 */
#include "Platform/Files/Volume.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace Volume = platform::Volume;

TEST(Volume, SameVolumeAndItsTop) {
    support::TempDir dir;
    fs::create_directories(dir.path() / "a" / "b");
    EXPECT_TRUE(Volume::same(dir.path() / "a", dir.path() / "a" / "b"));
    EXPECT_FALSE(Volume::same(dir.path() / "missing", dir.path()));
    // Neither missing nor deeper exists, so the temporary folder above them answers.
    EXPECT_EQ(Volume::ofNearestFolder(dir.path() / "missing" / "deeper"), Volume::of(dir.path()));

    const auto top = Volume::top(dir.path() / "a" / "b");
    ASSERT_TRUE(top);
    EXPECT_EQ(Volume::of(*top), Volume::of(dir.path()));
    // The top is either the root, which is its own parent path, or a folder whose parent lies on
    // another volume.
    EXPECT_TRUE(top->parent_path() == *top || Volume::of(top->parent_path()) != Volume::of(*top));
    EXPECT_EQ(Volume::top(dir.path() / "missing"), std::nullopt);

    // /proc is a volume of its own on every Linux system.
    EXPECT_FALSE(Volume::same(dir.path(), "/proc"));
    EXPECT_EQ(Volume::top("/proc/self"), fs::path("/proc"));
}

TEST(Volume, StateAndSpace) {
    support::TempDir dir;
    EXPECT_EQ(Volume::isReadOnly(dir.path()), false);
    EXPECT_EQ(Volume::isReadOnly(dir.path() / "missing"), std::nullopt);
    const auto free = Volume::freeBytes(dir.path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    EXPECT_EQ(Volume::freeBytes(dir.path() / "missing"), std::nullopt);
}

TEST(Volume, RemovableMountPlaces) {
    // A prefix counts only as whole leading folders: /mediafiles is not /media, and media below
    // /home does not count.
    const struct {
        const char* path;
        bool removable;
    } cases[] = {
        {"/Volumes/Disk/A.app", true}, {"/media/me/Disk/A.app", true}, {"/run/media/me/A.app", true},
        {"/mnt/usb/A.app", true},      {"/Applications/A.app", false}, {"/home/me/media/A.app", false},
        {"/mediafiles/A.app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Volume::isRemovableMount(c.path), c.removable);
    }
}

}  // namespace
