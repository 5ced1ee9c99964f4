/*
 * Checks which paths a folder can be held by, and how a held folder is told from whatever later
 * stands at its path. A table tries one path of each kind, then one folder is held while its name
 * is given to others.
 */
#include "Platform/Files/HeldFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Files/ResolvedPath.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder is held only where its path has no link at any step, and is found there again only while
// no part of the path was swapped.
TEST(HeldFolder, HoldsOnlyAFolderReachedWithoutALinkAndTellsASwap) {
    const support::TempDir dir;
    // Resolved first, since a link in the temporary folder's own path would make even the plain
    // folder be refused.
    const auto base = resolvedPath(dir.path());
    fs::create_directories(base / "real" / "Foo.app");
    fs::create_directory_symlink(base / "real", base / "linked");
    fs::create_directory_symlink(base / "real" / "Foo.app", base / "real" / "Link.app");
    std::ofstream(base / "real" / "File.app") << "not a folder";
    const struct {
        const char* name;
        fs::path path;
        bool held;
    } cases[] = {
        {"a folder", base / "real" / "Foo.app", true},
        {"a link at the last step", base / "real" / "Link.app", false},
        {"a link on the way", base / "linked" / "Foo.app", false},
        {"a file", base / "real" / "File.app", false},
        {"nothing", base / "real" / "Gone.app", false},
        {"a relative path", fs::path("real") / "Foo.app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeldFolder::open(c.path).has_value(), c.held);
    }

    const auto folder = base / "real" / "Foo.app";
    const auto held = HeldFolder::open(folder);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->stillAt(folder));
    fs::rename(folder, base / "real" / "Away.app");
    // The held folder still exists under its new name, so this one cannot share its inode number.
    fs::create_directory(folder);
    EXPECT_FALSE(held->stillAt(folder)) << "another folder in its place";
    fs::remove(folder);
    // The link leads to the very folder that is held, yet stillAt must say no: the path now passes
    // through a link.
    fs::create_directory_symlink(base / "real" / "Away.app", folder);
    EXPECT_FALSE(held->stillAt(folder)) << "a link to it in its place";
    // Renaming changes the path but not the identity, so opening the folder at its new place
    // matches the one held before.
    EXPECT_EQ(HeldFolder::open(base / "real" / "Away.app")->identity(), held->identity());
}

}  // namespace
}  // namespace platform
