/*
 * Checks how system permissions are named, probed and remembered. GrantWatch compares successive
 * observations in memory, while GrantMemory keeps a "seen" flag in a defaults store, so a loss can
 * be noticed by a later call that knows nothing but the store. FullDiskAccess has no flag to read
 * here: it tries to open known files and draws its answer from the results. The probe is passed in
 * as a function, which lets the tests script those results.
 */
#include "KestrinKit/Permissions/Permission.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "KestrinKit/Permissions/FullDiskAccess.h"
#include "KestrinKit/Permissions/GrantButton.h"
#include "KestrinKit/Permissions/GrantMemory.h"
#include "KestrinKit/Permissions/GrantWatch.h"
#include "tests/support/TempDir.h"

using kestrin::GrantWatch;
using kestrin::Permission;
namespace Disk = kestrin::FullDiskAccess;
using Opened = Disk::Opened;

TEST(Permission, AccessibilityPaneMovedInVersion27) {
    // The version passed in picks the pane: 26 gives the path ending in Accessibility, 27 a
    // differently named last step.
    EXPECT_EQ(Permission::accessibility(26).panePath(),
              "System Settings > Privacy & Security > Accessibility");
    EXPECT_EQ(Permission::accessibility(27).pane.back(), "Device Control and Data Access");
    EXPECT_EQ(Permission::camera().panePath(), "System Settings > Privacy & Security > Camera");
    EXPECT_EQ(Permission::screenRecording().id, "screenRecording");
}

TEST(GrantWatch, ReportsChangesAfterTheFirstObservation) {
    GrantWatch watch;
    // The first observation only sets the baseline, so a grant that is already there gives no
    // "landed". Later a change is reported once: the first false gives "lost", the second false
    // nothing.
    const std::optional<GrantWatch::Change> expect[] = {std::nullopt, std::nullopt, GrantWatch::Change::lost,
                                                        std::nullopt, GrantWatch::Change::landed};
    const bool observed[] = {true, true, false, false, true};
    for (std::size_t i = 0; i < std::size(observed); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(watch.update(observed[i]), expect[i]);
    }
}

class GrantMemoryTest : public ::testing::Test {
protected:
    // Must stay above defaults, which is built from its path; members are initialised in order of
    // declaration and destroyed in reverse.
    support::TempDir dir;
    platform::Defaults defaults{dir.path()};
    static constexpr std::string_view domain = "com.quellmark.kestrin.test";
};

TEST_F(GrantMemoryTest, ReportsALossOnce) {
    // Nothing was seen yet, so a missing grant is no loss. The next call, with the grant present,
    // sets the flag although it returns false.
    EXPECT_FALSE(kestrin::GrantMemory::takeLost("screenRecording", false, defaults, domain));
    EXPECT_FALSE(kestrin::GrantMemory::takeLost("screenRecording", true, defaults, domain));
    EXPECT_EQ(defaults.boolean(domain, "grant.screenRecording.seen"), true);
    EXPECT_TRUE(kestrin::GrantMemory::takeLost("screenRecording", false, defaults, domain));
    // Reporting the loss removes the flag, which is why the same question answers false straight
    // afterwards.
    EXPECT_EQ(defaults.value(domain, "grant.screenRecording.seen"), std::nullopt);
    EXPECT_FALSE(kestrin::GrantMemory::takeLost("screenRecording", false, defaults, domain));
}

TEST_F(GrantMemoryTest, RecordingANoKeepsWhatWasSeen) {
    kestrin::GrantMemory::record("camera", true, defaults, domain);
    // A "no" must not erase the flag, or takeLost could no longer tell a lost grant from one never
    // given.
    kestrin::GrantMemory::record("camera", false, defaults, domain);
    EXPECT_EQ(defaults.boolean(domain, "grant.camera.seen"), true);
    kestrin::GrantMemory::record("photos", false, defaults, domain);
    EXPECT_EQ(defaults.value(domain, "grant.photos.seen"), std::nullopt);
}

TEST_F(GrantMemoryTest, AnUnwritableStoreReadsAsNothingSeen) {
    // A file where the defaults folder should be makes every read and write fail.
    const auto blocked = dir.path() / "blocked";
    std::ofstream(blocked) << "x";
    platform::Defaults unwritable(blocked);
    EXPECT_NO_THROW(kestrin::GrantMemory::record("camera", true, unwritable, domain));
    EXPECT_FALSE(kestrin::GrantMemory::takeLost("camera", false, unwritable, domain));
}

TEST(FullDiskAccess, FirstDecisiveProbeWins) {
    const auto& files = Disk::probeFiles();
    // The probe below tells just two files apart, so the table covers the whole list only while
    // its length is two.
    ASSERT_EQ(files.size(), 2u);
    // Files are tried in order and "missing" passes the question on. The first opened or refused
    // file settles it: refused then opened gives false. When no file settles it, the answer is no.
    const struct {
        const char* name;
        Opened first;
        Opened second;
        bool expect;
    } cases[] = {
        {"missing, then refused", Opened::missing, Opened::refused, false},
        {"missing, then opened", Opened::missing, Opened::opened, true},
        {"refused before one that would open", Opened::refused, Opened::opened, false},
        {"opened", Opened::opened, Opened::refused, true},
        {"both missing", Opened::missing, Opened::missing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto probe = [&](const std::filesystem::path& file) {
            return file == files[0] ? c.first : c.second;
        };
        EXPECT_EQ(Disk::isGranted(probe, false), c.expect);
    }

    // With true as the second argument the answer is no before any file is touched, even though
    // this probe would have opened one.
    bool probed = false;
    EXPECT_FALSE(Disk::isGranted(
        [&](const std::filesystem::path&) {
            probed = true;
            return Opened::opened;
        },
        true));
    EXPECT_FALSE(probed);
}

TEST(FullDiskAccess, ProbeTellsMissingFromRefused) {
    support::TempDir dir;
    const auto readable = dir.path() / "readable";
    std::ofstream(readable) << "x";
    EXPECT_EQ(Disk::probe(readable), Opened::opened);
    EXPECT_EQ(Disk::probe(dir.path() / "absent"), Opened::missing);
    // A folder on the way that is a file fails with ENOTDIR, which is no ENOENT.
    EXPECT_EQ(Disk::probe(readable / "inner"), Opened::refused);
    // On Linux the system's protected files do not exist, so the live check answers no.
    EXPECT_FALSE(Disk::isGranted(Disk::probe, false));
}

TEST(GrantButton, QuitAndReopenComesFirst) {
    using kestrin::GrantButton;
    EXPECT_EQ(kestrin::grantButtons(true), std::vector{GrantButton::quitAndReopen});
    EXPECT_EQ(kestrin::grantButtons(false),
              (std::vector{GrantButton::quitAndReopen, GrantButton::openSettings}));
}
