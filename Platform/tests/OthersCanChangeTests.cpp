#include "Platform/Files/OthersCanChange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each case builds a copy of an app under a folder of the test's own and names the path the check
// must return; the temporary folder itself is writable by everyone, so the base sits in a folder
// of this user's own.
TEST(OthersCanChange, NamesTheFirstPathAnotherUserCouldChange) {
    const support::TempDir base(support::ownFolder());
    ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt)
        << "the test program's folder or the home folder must be one that no other user can change";
    const auto app = base.path() / "Apps" / "X.app" / "Contents" / "MacOS" / "X";
    const auto mode = [](const fs::path& path, fs::perms perms) {
        fs::permissions(path, perms, fs::perm_options::add);
        return path;
    };
    const struct {
        const char* name;
        std::function<std::optional<fs::path>()> setUp;
        fs::path checked;
    } cases[] = {
        {"only the owner writes", [] { return std::nullopt; }, app},
        {"everyone writes to a folder above",
         [&] { return mode(base.path() / "Apps", fs::perms::others_write); }, app},
        {"the group writes to the bundle",
         [&] { return mode(base.path() / "Apps" / "X.app", fs::perms::group_write); }, app},
        {"a sticky folder everyone writes to",
         [&] { return mode(base.path() / "Apps", fs::perms::others_all | fs::perms::sticky_bit); }, app},
        {"everyone writes to the program", [&] { return mode(app, fs::perms::others_write); }, app},
        {"the deepest of two is named first",
         [&] {
             mode(base.path() / "Apps", fs::perms::others_write);
             return mode(app.parent_path(), fs::perms::group_write);
         },
         app},
        {"a link is checked where it leads",
         [&] {
             fs::create_directory_symlink(base.path() / "Apps", base.path() / "Link");
             return mode(base.path() / "Apps", fs::perms::others_write);
         },
         base.path() / "Link" / "X.app" / "Contents" / "MacOS" / "X"},
        {"a missing program", [&] { return base.path() / "Apps" / "Y"; }, base.path() / "Apps" / "Y"},
        {"the temporary folder", [] { return fs::path("/tmp"); }, "/tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base.path() / "Apps");
        fs::remove(base.path() / "Link");
        fs::create_directories(app.parent_path());
        std::ofstream(app) << "#!/bin/sh\n";
        fs::permissions(app, fs::perms::owner_all);
        const auto expected = c.setUp();
        EXPECT_EQ(platform::othersCanChange(c.checked), expected);
    }
}

// Root can hand a folder to another user; other users cannot, and skip the case.
TEST(OthersCanChange, AFolderOfAnotherUserCounts) {
    const support::TempDir base(support::ownFolder());
    const auto folder = base.path() / "Theirs";
    fs::create_directories(folder / "X.app");
    if (::geteuid() != 0 || ::chown(folder.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root";
    EXPECT_EQ(platform::othersCanChange(folder / "X.app"), folder);
}

}  // namespace
