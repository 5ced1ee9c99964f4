/*
 * Checks which folders may receive apps and which one is picked. Temporary folders with changed
 * modes or owners go through judge and takesApps, while choose gets made-up paths and a recording
 * predicate, so its order of preference shows in what it asked. The last test joins the two:
 * takesAppsWithin puts a time limit on a blocking judge and gives choose a predicate that answers
 * false until the judge has finished.
 */
#include "PorvalisCore/Installed/InstallRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::InstallRoot;
using Verdict = InstallRoot::Verdict;

TEST(InstallRoot, WritableFolderOrMissingFolderInAWritableParent) {
    support::TempDir dir(support::ownFolder());
    fs::create_directory(dir.path() / "Applications");
    std::ofstream(dir.path() / "file") << "x";
    const struct {
        const char* name;
        fs::path folder;
        Verdict verdict;
    } cases[] = {
        {"existing folder", dir.path() / "Applications", Verdict::takesApps},
        {"regular file", dir.path() / "file", Verdict::notWritable},
        {"missing folder, writable parent", dir.path() / "Missing", Verdict::takesApps},
        {"missing folder in a missing parent", dir.path() / "Missing" / "Applications", Verdict::notWritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallRoot::judge(c.folder), c.verdict);
    }
}

// The hub installs only where no other user can change the app it puts there now; root hands a
// folder to `nobody` in the cases marked for it.
TEST(InstallRoot, TakesAppsOnlyWhereNoOtherUserCanChangeThemNow) {
    const support::TempDir base(support::ownFolder());
    // If the base itself were refused, the cases that expect false would pass for the wrong
    // reason, so the test stops here.
    ASSERT_EQ(InstallRoot::judge(base.path()), Verdict::takesApps);
    const auto folder = base.path() / "Applications";
    const struct {
        const char* name;
        bool needsRoot;
        std::function<fs::path()> setUp;
        bool takesApps;
    } cases[] = {
        {"a folder of this user's own", false, [&] { return folder; }, true},
        {"a missing folder in a folder of this user's own", false, [&] { return folder / "Missing"; }, true},
        {"a folder everyone writes to", false,
         [&] {
             fs::permissions(folder, fs::perms::all);
             return folder;
         },
         false},
        {"a sticky folder everyone writes to", false,
         [&] {
             // The sticky bit keeps others from removing or renaming entries that are not theirs,
             // but they can still create new ones, so the expected answer stays false.
             fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
             return folder;
         },
         false},
        {"a missing folder in a folder everyone writes to", false,
         [&] {
             fs::permissions(folder, fs::perms::all);
             return folder / "Missing";
         },
         false},
        {"a folder another user owns", true,
         [&] {
             EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
             return folder;
         },
         false},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            skipped = true;
            continue;
        }
        // A mode or owner set by one case would leak into the next, so each starts from a fresh
        // folder, made before setUp changes it.
        fs::remove_all(folder);
        fs::create_directory(folder);
        const auto checked = c.setUp();
        EXPECT_EQ(InstallRoot::takesApps(checked), c.takesApps);
    }
    // GTEST_SKIP returns from the test, so it comes after the loop, once the cases that need no
    // root have run.
    if (skipped) GTEST_SKIP() << "the case that hands a folder to another user needs root";
}

TEST(InstallRoot, ChoosesTheOverrideThenTheWritableSystemFolder) {
    const fs::path system = "/sys-root", user = "/home/ann/Applications";
    std::vector<fs::path> asked;
    const auto writable = [&](bool answer) {
        return [&asked, answer](const fs::path& folder) {
            asked.push_back(folder);
            return answer;
        };
    };
    EXPECT_EQ(InstallRoot::choose(fs::path("/elsewhere"), system, user, writable(true)), "/elsewhere");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(InstallRoot::choose(std::nullopt, system, user, writable(true)), system);
    EXPECT_EQ(InstallRoot::choose(std::nullopt, system, user, writable(false)), user);
    // The override asked nothing and the two later calls asked about the system folder once each;
    // the user folder is returned as the fallback without being asked about.
    EXPECT_EQ(asked, (std::vector<fs::path>{system, system}));

    EXPECT_EQ(InstallRoot::system(), "/Applications");
    EXPECT_EQ(InstallRoot::user().filename(), "Applications");
}

// A system folder that does not answer (a link into a mount that hangs) holds the choice, made on
// a thread of its own as the hub starts, for one bounded wait, and takes no apps.
TEST(InstallRoot, AFolderThatDoesNotAnswerInTimeTakesNoApps) {
    std::promise<void> release;
    const auto released = release.get_future().share();
    const auto takes = InstallRoot::takesAppsWithin(
        platform::PlaceReader(platform::PlaceReader::disk(), std::chrono::milliseconds(200)),
        [released](const fs::path&) {
            // The wait has its own end, so a test that fails before the release does not leave
            // this thread blocked for good.
            released.wait_for(std::chrono::seconds(20));
            return InstallRoot::Verdict::takesApps;
        });
    // The judge would answer takesApps, so getting the user folder shows that the 200 ms limit
    // decided, not a refusal.
    EXPECT_EQ(InstallRoot::choose(std::nullopt, "/held", "/home/ann/Applications", takes),
              "/home/ann/Applications");
    release.set_value();
    // One timeout does not settle the answer: once released, the same predicate comes to say true,
    // though the held thread may need a moment.
    EXPECT_TRUE(support::eventually([&] { return takes("/held"); }));
}

}  // namespace
