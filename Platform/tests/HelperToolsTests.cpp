// The ditto and hdiutil helpers run as the unpacker runs them: as programs, judged by their exit
// status, standard error and what they leave on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Process/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/UdifImage.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

platform::Process::Result helper(const char* name, std::vector<std::string> arguments) {
    return platform::Process(fs::path(PORVALIS_HELPERS_DIR) / name, std::move(arguments)).run();
}

}  // namespace

TEST(Ditto, CopyKeepsModesLinksAndTimes) {
    support::TempDir dir;
    const auto source = dir.path() / "Foo.app";
    support::makeApp(source, "com.x.foo");
    fs::permissions(source / "Contents" / "MacOS" / "Foo", fs::perms(0751));
    fs::create_symlink("MacOS/Foo", source / "Contents" / "Main");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(source / "Contents" / "Info.plist", old);

    const auto copy = dir.path() / "out" / "Foo.app";
    const auto result = helper("ditto", {source.string(), copy.string()});
    ASSERT_TRUE(result.succeeded()) << result.errorOutput;
    EXPECT_EQ(fs::read_symlink(copy / "Contents" / "Main"), "MacOS/Foo");
    EXPECT_EQ(fs::status(copy / "Contents" / "MacOS" / "Foo").permissions(), fs::perms(0751));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  fs::last_write_time(copy / "Contents" / "Info.plist") - old)
                  .count(),
              0);

    const auto again = helper("ditto", {source.string(), copy.string()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.errorOutput.find("already exists"), std::string::npos) << again.errorOutput;
}

TEST(Ditto, RefusesUnknownFormsAndBadArchivesWithAStatus) {
    support::TempDir dir;
    std::ofstream(dir.path() / "junk.zip") << "not a zip";
    EXPECT_EQ(helper("ditto", {"-x", "-k", (dir.path() / "junk.zip").string(), (dir.path() / "d").string()})
                  .exitCode,
              1);
    EXPECT_EQ(helper("ditto", {"-x", (dir.path() / "junk.zip").string()}).exitCode, 64);
}

TEST(Hdiutil, AttachRepliesWithAMountPointAndDetachRemovesIt) {
    support::TempDir dir;
    const auto volume = dir.path() / "volume";
    support::makeApp(volume / "Foo.app", "com.x.foo");
    const auto dmg = dir.path() / "x.dmg";
    support::makeDiskImage(volume, dmg);
    const auto mount = dir.path() / "mount";
    fs::create_directories(mount);

    const auto attached = helper("hdiutil", {"attach", "-nobrowse", "-readonly", "-noautoopen", "-noverify",
                                             "-mountrandom", mount.string(), "-plist", dmg.string()});
    ASSERT_TRUE(attached.succeeded()) << attached.errorOutput;
    const auto reply = platform::PropertyList::parse(attached.output);
    ASSERT_TRUE(reply);
    const auto* entities = reply->find("system-entities");
    ASSERT_TRUE(entities && entities->array() && entities->array()->size() == 1);
    const auto* point = entities->array()->front().find("mount-point");
    ASSERT_TRUE(point && point->string());
    const fs::path mountPoint = *point->string();
    EXPECT_EQ(mountPoint.parent_path(), mount);
    EXPECT_TRUE(fs::exists(mountPoint / "Foo.app" / "Contents" / "Info.plist"));

    EXPECT_TRUE(helper("hdiutil", {"detach", mountPoint.string(), "-force", "-quiet"}).succeeded());
    EXPECT_TRUE(fs::is_empty(mount));
}

TEST(Hdiutil, DetachLeavesAFolderThatAttachDidNotMake) {
    support::TempDir dir;
    const auto folder = dir.path() / "precious";
    fs::create_directories(folder);
    std::ofstream(folder / "keep") << "x";
    const auto result = helper("hdiutil", {"detach", folder.string(), "-force", "-quiet"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(fs::exists(folder / "keep"));
}

TEST(Hdiutil, FailedAttachLeavesNothingInTheMountFolder) {
    support::TempDir dir;
    const auto mount = dir.path() / "mount";
    fs::create_directories(mount);
    std::ofstream(dir.path() / "junk.dmg") << "not an image";
    const auto result = helper(
        "hdiutil", {"attach", "-mountrandom", mount.string(), "-plist", (dir.path() / "junk.dmg").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errorOutput.starts_with("hdiutil: ")) << result.errorOutput;
    EXPECT_TRUE(fs::is_empty(mount));
}
