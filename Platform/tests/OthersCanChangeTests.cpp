#include "Platform/Files/OthersCanChange.h"

#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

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
        {"a sticky folder everyone writes to",
         [&] { return mode(base.path() / "Apps", fs::perms::others_all | fs::perms::sticky_bit); }, app},
        {"everyone writes to the program", [&] { return mode(app, fs::perms::others_write); }, app},
        {"the deepest of two is named first",
         [&] {
             mode(base.path() / "Apps", fs::perms::others_write);
             return mode(app.parent_path(), fs::perms::others_write);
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

// Each case sets up folders under a folder of the test's own and names what each horizon finds
// above the app's program. In a sticky folder others may add entries but rename or remove only
// their own, so it guards an entry of this user's now; later, once that entry is gone, anyone
// could put one of their own in its place. Cases marked for root hand a folder to `nobody`.
TEST(OthersCanChange, AStickyFolderGuardsOnlyThisUsersOwnEntryAndOnlyNow) {
    const support::TempDir base(support::ownFolder());
    ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt);
    const auto shared = base.path() / "Shared";
    const auto mine = shared / "Mine";
    const auto app = mine / "X.app" / "Contents" / "MacOS" / "X";
    const auto everyoneWrites = fs::perms::all;
    const auto sticky = fs::perms::all | fs::perms::sticky_bit;
    const auto handToNobody = [](const fs::path& path) {
        EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
    };
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void()> setUp;
        std::optional<fs::path> now;
        std::optional<fs::path> later;
    } cases[] = {
        {"a folder of this user's own in a sticky folder everyone writes to", false,
         [&] { fs::permissions(shared, sticky); }, std::nullopt, shared},
        {"a sticky folder another user owns", true,
         [&] {
             fs::permissions(shared, sticky);
             handToNobody(shared);
         },
         shared, shared},
        {"a folder everyone writes to that is not sticky", false,
         [&] { fs::permissions(shared, everyoneWrites); }, shared, shared},
        {"an entry of another user right below a sticky folder", true,
         [&] {
             fs::permissions(shared, sticky);
             handToNobody(mine);
         },
         mine, mine},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            skipped = true;
            continue;
        }
        fs::remove_all(shared);
        fs::create_directories(app.parent_path());
        std::ofstream(app) << "#!/bin/sh\n";
        fs::permissions(app, fs::perms::owner_all);
        c.setUp();
        EXPECT_EQ(platform::othersCanChange(app, platform::Horizon::now), c.now);
        EXPECT_EQ(platform::othersCanChange(app, platform::Horizon::later), c.later);
        EXPECT_EQ(platform::othersCanChangeBundle(mine / "X.app", platform::Horizon::now), c.now);
    }
    if (skipped) GTEST_SKIP() << "the cases that hand a folder to another user need root";
}

// Users and groups of this machine that are not this user's: root hands entries to them. Group 1
// is daemon's own group, so another user is in it; this user's own group is private to it (root's
// group on a system that lists no member of it and gives it to no other user).
constexpr uid_t anotherUser = 65534;    // nobody
constexpr gid_t anotherUsersGroup = 1;  // daemon

// Sets an ACL of `path` (its access ACL, or a folder's default one) from its text form; false where the
// file system has no ACLs.
bool setAcl(const fs::path& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    const std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&::acl_free)> acl(::acl_from_text(text),
                                                                                   &::acl_free);
    EXPECT_TRUE(acl) << text;
    if (::acl_set_file(path.c_str(), type, acl.get()) == 0) return true;
    EXPECT_EQ(errno, ENOTSUP) << path;
    return false;
}

// An app bundle of a folder of its own, and what the bundle check names after each change to it.
class OthersCanChangeBundle : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand entries to other users and groups";
        ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt);
    }

    // A fresh bundle: its Info.plist, its program, a helper and a file deep in its resources, each
    // written by the owner alone.
    void makeBundle() const {
        fs::remove_all(apps);
        for (const auto& file : {info, program, helper, deep}) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "x\n";
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        }
    }
    static fs::path groupWrites(const fs::path& path, gid_t group) {
        EXPECT_EQ(::lchown(path.c_str(), static_cast<uid_t>(-1), group), 0) << path;
        fs::permissions(path, fs::perms::group_write, fs::perm_options::add);
        return path;
    }
    const support::TempDir base{support::ownFolder()};
    const fs::path apps = base.path() / "Apps";
    const fs::path bundle = apps / "X.app";
    const fs::path contents = bundle / "Contents";
    const fs::path info = contents / "Info.plist";
    const fs::path program = contents / "MacOS" / "X";
    const fs::path helper = contents / "Helpers" / "ditto";
    const fs::path deep = contents / "Resources" / "site" / "anchors" / "maker.pem";
};

TEST_F(OthersCanChangeBundle, NamesTheFirstEntryOfTheBundleOrAboveItAnotherUserCouldChange) {
    const auto ownGroup = ::getegid();
    const struct {
        const char* name;
        std::function<std::optional<fs::path>()> setUp;
    } cases[] = {
        {"only the owner writes", [] { return std::nullopt; }},
        {"a group another user is in writes to a file deep in Contents",
         [&] { return groupWrites(deep, anotherUsersGroup); }},
        {"a group another user is in writes to a folder in Contents",
         [&] { return groupWrites(helper.parent_path(), anotherUsersGroup); }},
        {"a group another user is in writes to the bundle folder",
         [&] { return groupWrites(bundle, anotherUsersGroup); }},
        {"this user's private group writes to a file in Contents and a folder above",
         [&] {
             groupWrites(deep, ownGroup);
             groupWrites(apps, ownGroup);
             return std::nullopt;
         }},
        {"everyone writes to the Info.plist",
         [&] {
             fs::permissions(info, fs::perms::others_write, fs::perm_options::add);
             return info;
         }},
        {"another user owns a helper",
         [&] {
             EXPECT_EQ(::lchown(helper.c_str(), anotherUser, static_cast<gid_t>(-1)), 0);
             return helper;
         }},
        {"a link in Contents to a folder everyone writes to is not followed",
         [&] {
             fs::create_directory_symlink(fs::temp_directory_path(), contents / "Resources" / "feed");
             return std::nullopt;
         }},
        {"a link in Contents that another user owns",
         [&] {
             const auto link = contents / "Resources" / "feed";
             fs::create_symlink(deep, link);
             EXPECT_EQ(::lchown(link.c_str(), anotherUser, static_cast<gid_t>(-1)), 0);
             return link;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeBundle();
        const auto expected = c.setUp();
        EXPECT_EQ(platform::othersCanChangeBundle(bundle), expected);
    }
}

TEST_F(OthersCanChangeBundle, AnAclEntryThatLetsAnotherUserOrGroupWriteCounts) {
    const auto ownGroup = std::to_string(::getegid());
    const auto other = std::to_string(anotherUser);
    const auto otherGroup = std::to_string(anotherUsersGroup);
    const struct {
        const char* name;
        fs::path path;
        std::string acl;
        bool counts;
    } cases[] = {
        {"another user writes to a file deep in Contents", deep,
         "u::rw-,u:" + other + ":rw-,g::r--,m::rw-,o::r--", true},
        {"another user only reads", deep, "u::rw-,u:" + other + ":r--,g::r--,m::r--,o::r--", false},
        {"the mask keeps another user from writing", deep, "u::rw-,u:" + other + ":rw-,g::r--,m::r--,o::r--",
         false},
        {"a group another user is in writes to a folder in Contents", helper.parent_path(),
         "u::rwx,g::r-x,g:" + otherGroup + ":rwx,m::rwx,o::r-x", true},
        {"this user's private group writes to the program", program,
         "u::rw-,g::rw-,g:" + ownGroup + ":rw-,m::rw-,o::r--", false},
        {"another user writes to the folder above the bundle", apps,
         "u::rwx,u:" + other + ":rwx,g::r-x,m::rwx,o::r-x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeBundle();
        if (!setAcl(c.path, c.acl.c_str())) GTEST_SKIP() << "the file system here keeps no ACLs";
        EXPECT_EQ(platform::othersCanChangeBundle(bundle), c.counts ? std::optional(c.path) : std::nullopt);
    }
    // The check on a path alone follows the same rule.
    makeBundle();
    ASSERT_TRUE(setAcl(apps, ("u::rwx,u:" + other + ":rwx,g::r-x,m::rwx,o::r-x").c_str()));
    EXPECT_EQ(platform::othersCanChange(program), apps);
}

// A folder that its group, everyone, and through its ACLs another user could write to, and that hands
// an ACL down, is left to its owner alone: mode 0700 with its setgid bit kept, no ACL, and no other
// user can change it.
TEST(KeepForThisUserAlone, LeavesAFolderToItsOwnerAlone) {
    const support::TempDir base(support::ownFolder());
    const auto folder = base.path() / "unpacked";
    fs::create_directory(folder);
    const auto other = std::to_string(anotherUser);
    const bool acls =
        setAcl(folder, ("u::rwx,u:" + other + ":rwx,g::rwx,m::rwx,o::rwx").c_str()) &&
        setAcl(folder, ("u::rwx,u:" + other + ":rwx,g::rwx,m::rwx,o::rwx").c_str(), ACL_TYPE_DEFAULT);
    ASSERT_EQ(::chmod(folder.c_str(), 02777), 0);

    EXPECT_TRUE(platform::keepForThisUserAlone(folder));
    struct stat status {};
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 02700u);
    if (acls) {
        EXPECT_EQ(::acl_extended_file(folder.c_str()), 0) << "no ACL left, nor one handed down";
    }
    EXPECT_EQ(platform::othersCanChange(folder, platform::Horizon::now), std::nullopt);
}

// A link at the name is not followed: the folder it leads to keeps its modes, and the link is not
// taken for a folder of this user's alone.
TEST(KeepForThisUserAlone, FollowsNoLinkAtItsName) {
    const support::TempDir base(support::ownFolder());
    const auto open = base.path() / "open";
    const auto link = base.path() / "unpacked";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    fs::create_directory_symlink(open, link);

    EXPECT_FALSE(platform::keepForThisUserAlone(link));
    EXPECT_EQ(fs::status(open).permissions(), fs::perms::all);
}

}  // namespace
