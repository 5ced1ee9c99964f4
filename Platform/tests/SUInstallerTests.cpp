#include <gtest/gtest.h>

#include "Platform/Sparkle/SUBundleLock.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Sparkle/SUInstaller.h"
#include "tests/support/Files.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::SUInstaller::Step;
using namespace support::samples;

struct SimulatedCrash {};

// The names beside the app other than the app itself and its lock file.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name != "Tool.app" && !name.ends_with(".sparkle-lock")) names.push_back(name);
    }
    return names;
}

struct Staged {
    fs::path installed;
    fs::path staging;
    fs::path replacement;
};

Staged stage(const fs::path& root) {
    Staged staged;
    staged.installed = root / "Tool.app";
    makeApp(staged.installed, {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "1"}}, "old");
    staged.staging = platform::SUInstaller::makeStaging(staged.installed);
    staged.replacement = staged.staging / "work" / "Tool.app";
    makeApp(staged.replacement, {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleVersion", "2"}},
            "new");
    return staged;
}

TEST(SUInstaller, SwapsInTheNewBundleAndRemovesTheOld) {
    support::TempDir dir;
    const auto staged = stage(dir.path());
    EXPECT_EQ(fs::status(staged.staging).permissions() & fs::perms::all, fs::perms::owner_all);

    platform::SUInstaller::swap(staged.replacement, staged.installed, staged.staging, "2");

    EXPECT_EQ(support::read(staged.installed / "Contents" / "MacOS" / "App"), "new");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// A crash between any two steps leaves a whole bundle, old or new, and the next start clears the rest.
TEST(SUInstaller, CrashBetweenStepsLeavesOneWholeBundle) {
    const struct {
        Step crashAt;
        const char* expect;
    } cases[] = {{Step::staged, "old"}, {Step::exchanged, "new"}, {Step::verified, "new"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashAt));
        support::TempDir dir;
        const auto staged = stage(dir.path());
        EXPECT_THROW(platform::SUInstaller::swap(staged.replacement, staged.installed, staged.staging, "2",
                                                 [&](Step step) {
                                                     if (step == c.crashAt) throw SimulatedCrash{};
                                                 }),
                     SimulatedCrash);
        EXPECT_EQ(support::read(staged.installed / "Contents" / "MacOS" / "App"), c.expect);
        EXPECT_FALSE(leftovers(dir.path()).empty());

        platform::SUInstaller::cleanLeftovers(staged.installed);
        EXPECT_EQ(support::read(staged.installed / "Contents" / "MacOS" / "App"), c.expect);
        EXPECT_EQ(versionOf(staged.installed), c.expect == std::string("old") ? "1" : "2");
        EXPECT_TRUE(leftovers(dir.path()).empty());
    }
}

TEST(SUInstaller, SwapsBackWhenTheNewBundleDoesNotReadBack) {
    support::TempDir dir;
    const auto staged = stage(dir.path());
    EXPECT_THROW(platform::SUInstaller::swap(staged.replacement, staged.installed, staged.staging, "3"),
                 std::system_error);
    EXPECT_EQ(support::read(staged.installed / "Contents" / "MacOS" / "App"), "old");
}

TEST(SUInstaller, CleaningTouchesOnlyThisBundlesStagingFolders) {
    support::TempDir dir;
    const auto app = dir.path() / "Tool.app";
    makeApp(app, {{"CFBundleIdentifier", "com.example.tool"}});
    fs::create_directories(dir.path() / ".Other.app.sparkle-abcdef");
    fs::create_directories(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / ".Tool.app.sparkle-linked");
    support::write(dir.path() / "elsewhere" / "keep", "x");
    const auto staging = platform::SUInstaller::makeStaging(app);
    support::write(staging / "partial.zip", "x");

    platform::SUInstaller::cleanLeftovers(app);

    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(fs::exists(dir.path() / ".Other.app.sparkle-abcdef"));
    EXPECT_TRUE(fs::exists(dir.path() / "elsewhere" / "keep"));
}

TEST(SUBundleLock, OneUpdaterPerBundleAtATime) {
    support::TempDir dir;
    const auto tool = dir.path() / "Tool.app";
    const auto other = dir.path() / "Other.app";
    fs::create_directories(tool);
    fs::create_directories(other);

    auto first = platform::SUBundleLock::tryAcquire(tool);
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::SUBundleLock::tryAcquire(tool));
    EXPECT_TRUE(platform::SUBundleLock::tryAcquire(other));
    first.reset();
    EXPECT_TRUE(platform::SUBundleLock::tryAcquire(tool));
}

// The lock file goes with the lock, one an earlier run left included, so nothing stays beside the app.
TEST(SUBundleLock, TheLockFileGoesWithTheLock) {
    support::TempDir dir;
    const auto tool = dir.path() / "Tool.app";
    const auto file = dir.path() / ".Tool.app.sparkle-lock";
    fs::create_directories(tool);
    for (const bool leftBefore : {false, true}) {
        SCOPED_TRACE(leftBefore ? "left by an earlier run" : "made by the lock");
        if (leftBefore) support::write(file, "");
        auto lock = platform::SUBundleLock::tryAcquire(tool);
        ASSERT_TRUE(lock);
        EXPECT_TRUE(fs::exists(file));
        lock.reset();
        EXPECT_FALSE(fs::exists(file));
    }
}

// An updater that opened the file just before its holder ended locks a file without a name; it
// must not count that as the lock, or it and the next updater, on a new file, would both hold it.
TEST(SUBundleLock, ALockOnAFileAlreadyRemovedDoesNotCount) {
    support::TempDir dir;
    const auto tool = dir.path() / "Tool.app";
    fs::create_directories(tool);
    auto holder = platform::SUBundleLock::tryAcquire(tool);
    ASSERT_TRUE(holder);
    int opened = 0;
    const auto second = platform::SUBundleLock::tryAcquire(tool, [&] {
        if (++opened == 1) holder.reset();
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(opened, 2) << "it tried again with the file now there";
    EXPECT_FALSE(platform::SUBundleLock::tryAcquire(tool));
}

// A holder whose file was taken away and made anew by another updater leaves that one's file alone.
TEST(SUBundleLock, AHolderRemovesOnlyItsOwnFile) {
    support::TempDir dir;
    const auto tool = dir.path() / "Tool.app";
    const auto file = dir.path() / ".Tool.app.sparkle-lock";
    fs::create_directories(tool);
    auto first = platform::SUBundleLock::tryAcquire(tool);
    ASSERT_TRUE(first);
    fs::remove(file);
    const auto second = platform::SUBundleLock::tryAcquire(tool);
    ASSERT_TRUE(second);
    first.reset();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(platform::SUBundleLock::tryAcquire(tool)) << "the second still holds the lock";
}

// A file replaced on every pass (updaters that keep coming and going, or a process that keeps
// replacing it) holds an acquirer only for a bounded number of passes: it then fails with a message
// that names the app and what to do, which the updater shows where its errors show. Past a thousand
// passes the replacing stops, so a lock without a bound fails below rather than trying for ever.
TEST(SUBundleLock, AFileReplacedOnEveryPassEndsTheTryingWithAClearFailure) {
    support::TempDir dir;
    const auto tool = dir.path() / "Tool.app";
    const auto file = dir.path() / ".Tool.app.sparkle-lock";
    fs::create_directories(tool);
    int passes = 0;
    const auto replace = [&] {
        if (++passes > 1000) return;
        fs::remove(file);
        support::write(file, "");
    };
    try {
        platform::SUBundleLock::tryAcquire(tool, replace);
        ADD_FAILURE() << "took the lock after " << passes << " passes";
    } catch (const platform::SUError& error) {
        EXPECT_EQ(passes, platform::SUBundleLock::maxPasses);
        EXPECT_EQ(error.code(), platform::SUError::installation);
        EXPECT_EQ(error.message(), "The update of Tool did not start: its lock file " + file.string() +
                                       " kept being replaced. Try again later.");
    }
}

}  // namespace
