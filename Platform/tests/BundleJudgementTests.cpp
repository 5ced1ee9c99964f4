#include "Platform/Workspace/BundleJudgement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include "Platform/Files/HeldFolder.h"
#include "tests/support/AsNobody.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr uid_t anotherAccount = 4321;

// A bundle folder with a program, writable by its owner alone.
fs::path makeBundle(const fs::path& app) {
    fs::create_directories(app / "Contents" / "MacOS");
    std::ofstream(app / "Contents" / "MacOS" / "Sample") << "#!/bin/sh\n";
    return app;
}

std::optional<FileIdentity> identityAt(const fs::path& folder) {
    const auto held = HeldFolder::open(folder);
    return held ? std::optional(held->identity()) : std::nullopt;
}

// Each rule of the one judgement the scan and the check before a start make: the links resolved,
// the folder held (none held where nothing is), the walk of who can change the bundle, the folder
// found again at its path once walked, and the folder's owner.
TEST(BundleJudgement, EachRuleDecidesItsPart) {
    const support::TempDir base(support::ownFolder());
    const auto app = base.path() / "Sample.app";
    const struct {
        const char* name;
        std::function<void()> prepare;
        // Told once the folder is held, before the walk.
        std::function<void(const fs::path&)> judging;
        bool othersCanChangeNow;
        bool folderNamed;  // the judgement names the folder that was at the path first
        bool userOrRoot;
        bool needsRoot = false;
    } cases[] = {
        {"a bundle no one else can change", [] {}, {}, false, true, true},
        {"a file in it others can write",
         [&] {
             fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                             fs::perm_options::add);
         },
         {},
         true,
         true,
         true},
        {"no folder at its path", [&] { fs::remove_all(app); }, {}, true, false, false},
        {"another folder put at its path once it was held", [] {},
         [&](const fs::path&) {
             fs::rename(app, base.path() / "Aside.app");
             makeBundle(app);
         },
         true, false, false},
        {"a folder of another ordinary account",
         [&] { ASSERT_EQ(::chown(app.c_str(), anotherAccount, anotherAccount), 0); },
         {},
         true,
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;
        fs::remove_all(app);
        fs::remove_all(base.path() / "Aside.app");
        makeBundle(app);
        const auto first = identityAt(app);
        c.prepare();
        const auto judgement = judgeBundle(app, c.judging);
        EXPECT_EQ(judgement.resolved, app);
        EXPECT_FALSE(judgement.removableOrReadOnly);
        EXPECT_EQ(judgement.othersCanChangeNow, c.othersCanChangeNow);
        EXPECT_EQ(judgement.folder, c.folderNamed ? first : std::nullopt);
        EXPECT_EQ(judgement.userOrRootFolder, c.userOrRoot);
    }

    // A link at the bundle's name is judged where it leads.
    fs::remove_all(app);
    const auto real = makeBundle(base.path() / "Real.app");
    fs::create_directory_symlink(real, app);
    const auto judgement = judgeBundle(app);
    EXPECT_EQ(judgement.resolved, real);
    EXPECT_EQ(judgement.folder, identityAt(real));
}

// A folder of root's counts as the user's own: no other account can make one, so a copy refused
// there is remembered. Judged by an ordinary account (nobody), a folder of root's and one of its
// own are remembered; one of another ordinary account is not. The folders lie where nobody can reach
// them wherever the clone lies: in a fresh folder under the temporary folder made traversable, as
// the build tree and the home folder may not be (root's home is its own alone).
TEST(BundleJudgement, AFolderOfRootIsRememberedAsTheUsersOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "folders of root and of another account need root to make";
    const support::TempDir base;
    fs::permissions(base.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(support::asNobody([&] { return ::access(base.path().c_str(), X_OK) == 0; }))
        << "nobody cannot reach " << base.path() << ": the temporary folder lies where it cannot";
    const auto ofRoot = makeBundle(base.path() / "Root.app");
    const auto own = makeBundle(base.path() / "Own.app");
    const auto another = makeBundle(base.path() / "Another.app");
    ASSERT_EQ(::chown(own.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown(another.c_str(), anotherAccount, anotherAccount), 0);
    const struct {
        const char* name;
        fs::path bundle;
        bool userOrRoot;
    } cases[] = {
        {"a folder of root's", ofRoot, true},
        {"a folder of its own", own, true},
        {"a folder of another ordinary account", another, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One condition a child: the child's checks cannot report, only its exit status.
        EXPECT_TRUE(support::asNobody([&] { return judgeBundle(c.bundle).folder.has_value(); }))
            << "its folder is held";
        EXPECT_TRUE(support::asNobody([&] { return judgeBundle(c.bundle).userOrRootFolder == c.userOrRoot; }))
            << "counted as the user's own: expected " << c.userOrRoot;
    }
}

}  // namespace
}  // namespace platform
