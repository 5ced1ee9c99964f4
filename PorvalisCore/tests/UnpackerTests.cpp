/*
 * Drives the unpacker with zip archives and disk images built on the spot, and checks what it
 * leaves on disk as well as what it returns. An archive either yields its one app under
 * work/unpacked or throws a Failure, whose Tool alternative is told apart from the rest. The
 * fixture keeps work, temporary and outside folders side by side, so a stray file shows up in a
 * plain listing. Further tests look at modes, groups, ACLs and digests of the unpacked files, then
 * at running a tool and naming a mount folder on their own. Loops clear earlier output so one case
 * cannot pass on another's files.
 */
#include "PorvalisCore/Unpack/Unpacker.h"

#include <acl/libacl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/OthersCanChange.h"
#include "PorvalisCore/Unpack/CancellationError.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/UdifImage.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;
using porvalis::Unpacker;
using Kind = porvalis::PorvalisCatalog::Download::Kind;
using support::ZipEntry;
using Type = ZipEntry::Type;

namespace {

// The folder given here is where ditto and hdiutil are looked up; withReply below builds such a
// folder with a scripted hdiutil in it.
const Unpacker unpacker{PORVALIS_HELPERS_DIR};

// A work folder beside an "outside" folder that hostile archives aim at, with the temporary
// folder (where disk images are attached) inside the test's own folder.
class UnpackerTest : public testing::Test {
protected:
    // The work folder is left out on purpose of the check below: unpack has to make it. The other
    // two must exist, since fs::is_empty throws on a missing path.
    void SetUp() override {
        fs::create_directories(outside());
        fs::create_directories(tmp());
    }
    fs::path work() const { return dir.path() / "work"; }
    fs::path outside() const { return dir.path() / "outside"; }
    fs::path tmp() const { return dir.path() / "tmp"; }

    // Nothing was written outside the work folder and no mount folder is left behind.
    void expectNothingOutsideWork(const fs::path& archive, const fs::path& source = {}) const {
        // The whole set of names is compared, so a missing entry fails as well as an extra one.
        // "work" is expected even after a refusal, which means unpack makes that folder before it
        // gives up.
        std::set<fs::path> top;
        for (const auto& item : fs::directory_iterator(dir.path())) top.insert(item.path().filename());
        std::set<fs::path> expect{"work", "outside", "tmp", archive.filename()};
        if (!source.empty()) expect.insert(source.filename());
        EXPECT_EQ(top, expect);
        EXPECT_TRUE(fs::is_empty(outside()));
        EXPECT_TRUE(fs::is_empty(tmp()));
    }

    // Must stay above tmpEnv, whose initializer calls tmp() and so reads dir. Members are built in
    // the order declared and destroyed in reverse, so the folder outlives the variable that names
    // it.
    support::TempDir dir;
    support::ScopedEnv tmpEnv{{"TMPDIR", tmp().string()}};
};

// The name is used as a plain prefix, so "sub/Foo.app" gives an app one level down. The caller
// then has to add the "sub/" entry itself.
std::vector<ZipEntry> app(const std::string& name = "Foo.app") {
    return {{name + "/", Type::folder, "", 0755},
            {name + "/Contents/", Type::folder, "", 0755},
            {name + "/Contents/Info.plist", Type::file, "<plist/>"}};
}

// Keeps the order of the entries, which matters where a link has to come before the file written
// through it.
std::vector<ZipEntry> operator+(std::vector<ZipEntry> a, const std::vector<ZipEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a case ends in: unpack returns, it throws a Failure holding Failure::Tool, or it throws a
// Failure holding something else.
enum class Outcome { app, tool, unexpected };

}  // namespace

TEST_F(UnpackerTest, ZipArchivesOneAppOrRefused) {
    // Names and links that lead out are tool failures, while a well-formed archive without exactly
    // one real app folder at its top is "unexpected". The chain of links shows why link text
    // cannot be judged by its spelling: "../here/../outside" looks like "outside" beside the app,
    // but "here" leads to ".", so the ".." after it climbs out of the folder being unpacked.
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
        Outcome expect;
    } cases[] = {
        {"one app and a read-me", app() + std::vector<ZipEntry>{{"ReadMe.txt", Type::file, "hi"}},
         Outcome::app},
        {"inner link inside the app",
         app() + std::vector<ZipEntry>{{"Foo.app/Contents/L", Type::link, "Info.plist"}}, Outcome::app},
        {"name with ..", app() + std::vector<ZipEntry>{{"../outside/evil", Type::file, "x"}}, Outcome::tool},
        {"name with .. inside",
         app() + std::vector<ZipEntry>{{"Foo.app/../../outside/evil", Type::file, "x"}}, Outcome::tool},
        {"absolute name", app() + std::vector<ZipEntry>{{(outside() / "evil").string(), Type::file, "x"}},
         Outcome::tool},
        {"link pointing outside", app() + std::vector<ZipEntry>{{"Foo.app/up", Type::link, "../../outside"}},
         Outcome::tool},
        {"absolute link", app() + std::vector<ZipEntry>{{"Foo.app/etc", Type::link, "/etc"}}, Outcome::tool},
        {"chain of links leading out",
         app() + std::vector<ZipEntry>{{"here", Type::link, "."},
                                       {"Foo.app/out", Type::link, "../here/../outside"}},
         Outcome::tool},
        {"write through a link",
         app() + std::vector<ZipEntry>{{"Foo.app/l", Type::link, "."}, {"Foo.app/l/x", Type::file, "x"}},
         Outcome::tool},
        {"two top-level apps", app() + app("Bar.app"), Outcome::unexpected},
        {"app only in a subfolder", std::vector<ZipEntry>{{"sub/", Type::folder, ""}} + app("sub/Foo.app"),
         Outcome::unexpected},
        {"no app", std::vector<ZipEntry>{{"ReadMe.txt", Type::file, "hi"}}, Outcome::unexpected},
        {"app that is a link",
         std::vector<ZipEntry>{{"Real/", Type::folder, "", 0755}, {"Foo.app", Type::link, "Real"}},
         Outcome::unexpected},
        {"app that is a file", std::vector<ZipEntry>{{"Foo.app", Type::file, "x"}}, Outcome::unexpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto zip = dir.path() / "download.zip";
        support::writeZip(zip, c.entries);
        try {
            const auto result = unpacker.unpack(zip, Kind::zip, work()).app;
            // Reached only when nothing was thrown, so a case that should have been refused fails
            // here instead of passing unnoticed.
            EXPECT_EQ(c.expect, Outcome::app);
            EXPECT_EQ(result, work() / "unpacked" / "Foo.app");
        } catch (const Unpacker::Failure& failure) {
            EXPECT_EQ(c.expect, std::holds_alternative<Unpacker::Failure::Tool>(failure.value())
                                    ? Outcome::tool
                                    : Outcome::unexpected)
                << failure.what();
        }
        // Runs after success and refusal alike, and before the work folder is removed, because the
        // listing expects that folder.
        expectNothingOutsideWork(zip);
        fs::remove_all(work());
    }
}

TEST_F(UnpackerTest, TruncatedZipIsAToolFailureNamingDitto) {
    const auto zip = dir.path() / "download.zip";
    support::writeZip(
        zip, app() + std::vector<ZipEntry>{{"Foo.app/Contents/Big", Type::file, std::string(100000, 'z')}});
    // A zip ends with the record that locates its directory, so half the file has lost it whatever
    // the entries were packed down to.
    fs::resize_file(zip, fs::file_size(zip) / 2);
    try {
        unpacker.unpack(zip, Kind::zip, work());
        FAIL() << "a truncated archive unpacked";
    } catch (const Unpacker::Failure& failure) {
        const auto* tool = std::get_if<Unpacker::Failure::Tool>(&failure.value());
        ASSERT_NE(tool, nullptr);
        // Only the start is fixed, the tool's name and its exit status; the rest is ditto's own
        // wording.
        EXPECT_TRUE(tool->message.starts_with("ditto 1: ")) << tool->message;
    }
    expectNothingOutsideWork(zip);
}

// A zip bomb: a few hundred kilobytes that would write a hundred megabytes.
TEST_F(UnpackerTest, ArchiveExpandingPastItsLimitIsRefusedAndLeavesNothing) {
    const auto zip = dir.path() / "download.zip";
    support::writeZip(zip, app() + std::vector<ZipEntry>{
                                       {"Foo.app/Contents/Zeros", Type::file, std::string(100 << 20, '\0')}});
    // Makes sure the floor is the limit being tested: the archive is so small that its multiple
    // stays below the floor. The 100 MiB of zeros (100 << 20 bytes) then have to exceed that
    // floor.
    ASSERT_LT(fs::file_size(zip) * Unpacker::expansionFactor, Unpacker::expansionFloor);
    EXPECT_THROW(unpacker.unpack(zip, Kind::zip, work()), Unpacker::Failure);
    // The folder itself has to remain, emptied of what was written before the limit was hit;
    // is_empty would throw if it were gone.
    EXPECT_TRUE(fs::is_empty(work() / "unpacked"));
    expectNothingOutsideWork(zip);
}

TEST(UnpackerExpansionLimit, AMultipleOfTheArchiveBetweenFloorAndCap) {
    // The third row fixes the multiple at 32, as 10 MiB gives 320 MiB. An empty archive still gets
    // the floor, 1 GiB is already held at the cap, and so is the largest 64-bit size, whose true
    // product would not fit in 64 bits.
    const struct {
        std::uint64_t archive;
        std::uint64_t limit;
    } cases[] = {
        {0, Unpacker::expansionFloor},
        {1 << 20, Unpacker::expansionFloor},
        {std::uint64_t{10} << 20, std::uint64_t{320} << 20},
        {std::uint64_t{1} << 30, Unpacker::expansionCap},
        {~std::uint64_t{0}, Unpacker::expansionCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        EXPECT_EQ(Unpacker::expansionLimit(c.archive), c.limit);
    }
}

TEST_F(UnpackerTest, ZipKeepsModesAndDropsSetIdBits) {
    const auto zip = dir.path() / "download.zip";
    support::writeZip(
        zip, app() + std::vector<ZipEntry>{{"Foo.app/Contents/run", Type::file, "#!/bin/sh\n", 06755}});
    const auto result = unpacker.unpack(zip, Kind::zip, work()).app;
    struct stat info {};
    ASSERT_EQ(::stat((result / "Contents" / "run").c_str(), &info), 0);
    // The entry was stored as 06755, set-user-ID and set-group-ID on top of 0755. Masking with
    // 07777 keeps those two bits in the comparison; with 0777 the test would pass even if they
    // survived.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

namespace {

// A zip archive and a disk image in `base` whose every entry anyone may write, in this order.
std::vector<std::tuple<const char*, fs::path, Kind>> archivesOpenToAll(const fs::path& base) {
    const auto volume = base / "volume";
    support::makeApp(volume / "Foo.app", "com.x.foo", {{"Contents/Resources/deep/a.txt", "a"}});
    // The recursive walk below does not visit the folder it starts from, so the app folder needs a
    // call of its own.
    fs::permissions(volume / "Foo.app", fs::perms::all);
    for (const auto& item : fs::recursive_directory_iterator(volume / "Foo.app"))
        fs::permissions(item.path(), fs::perms::all);
    const auto zip = base / "download.zip";
    // There is no entry for Foo.app/Contents/ or Foo.app/Contents/MacOS/. The tool has to make
    // those folders itself, with modes the archive never states, which is the case NoUmask is
    // there to bring out.
    support::writeZip(zip, {{"Foo.app/", Type::folder, "", 0777},
                            {"Foo.app/Contents/Info.plist", Type::file, "<plist/>", 0666},
                            {"Foo.app/Contents/MacOS/Foo", Type::file, "#!/bin/sh\n", 0777},
                            {"Foo.app/Contents/Resources/", Type::folder, "", 0777}});
    const auto dmg = base / "download.dmg";
    support::makeDiskImage(volume, dmg);
    return {{"zip", zip, Kind::zip}, {"disk image", dmg, Kind::dmg}};
}

// The folders the tools make as the archive leaves them to be made take the umask's modes.
struct NoUmask {
    // umask sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, so the tests create this object only after their archives and
    // work folder are made.
    mode_t kept = ::umask(0);
    ~NoUmask() { ::umask(kept); }
};

// A group other than the user's own private one that this process may give the files of `folder`
// (root any group, another user only its own), so that a write the group keeps is one others have.
std::optional<gid_t> groupOfOthers(const fs::path& folder) {
    std::vector<gid_t> groups;
    if (::geteuid() == 0) {
        for (const auto* name : {"users", "nogroup", "daemon"}) {
            // getgrnam returns storage that a later call may overwrite, so the number is copied at
            // once. A group this system lacks is skipped.
            if (const auto* group = ::getgrnam(name)) groups.push_back(group->gr_gid);
        }
    } else {
        // The first call, with size 0, only asks for the count, and the second fills the list. An
        // error, -1, becomes 0 and leaves no groups to try.
        groups.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<std::size_t>(
            std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    }
    const auto probe = folder / "probe";
    for (const auto group : groups) {
        std::ofstream{probe};
        // The user ID -1 leaves the owner as it is. Mode 0660 then gives the group a write, so the
        // check that follows turns on who is in that group.
        const bool given =
            ::chown(probe.c_str(), static_cast<uid_t>(-1), group) == 0 && ::chmod(probe.c_str(), 0660) == 0;
        // The answer has to be the probe itself; another path would mean something other than the
        // group's write was found.
        const bool othersWrite = given && platform::othersCanChange(probe) == probe;
        fs::remove(probe);
        if (othersWrite) return group;
    }
    return std::nullopt;
}

}  // namespace

// What the hub unpacks no other user can change, whatever modes the maker's archive carries, the
// folders it leaves to be made included, whatever the umask, and whatever ACL the folder it
// unpacks in hands down.
TEST(UnpackerModes, NoOtherUserCanChangeTheUnpackedApp) {
    const support::TempDir base(support::ownFolder());
    // The test would prove nothing in a folder that others can already change, so that is ruled
    // out before anything is unpacked.
    ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt);
    const auto archives = archivesOpenToAll(base.path());
    const auto work = base.path() / "work";
    fs::create_directories(work);
    // Where ACLs are kept, the work folder hands down one that lets another user write.
    const std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&::acl_free)> inherited(
        ::acl_from_text("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x"), &::acl_free);
    // A default ACL does not rule the folder itself but is copied to whatever is made inside it.
    // Where the file system refuses it, only the modes are checked.
    const bool acls = ::acl_set_file(work.c_str(), ACL_TYPE_DEFAULT, inherited.get()) == 0;
    const NoUmask noUmask;
    for (const auto& [name, archive, kind] : archives) {
        SCOPED_TRACE(name);
        // Removes the output alone: the work folder has to stay, since it carries the ACL to be
        // handed down.
        fs::remove_all(work / "unpacked");
        const auto app = unpacker.unpack(archive, kind, work).app;
        EXPECT_EQ(platform::othersCanChangeBundle(app), std::nullopt);
        // Nor would a later change of mode give another user back a write the ACL handed down.
        if (!acls) continue;
        // 0 means no entries beyond the plain mode bits; 1 would be a leftover ACL and -1 an
        // error, so both fail.
        EXPECT_EQ(::acl_extended_file_nofollow(app.c_str()), 0);
        for (const auto& item : fs::recursive_directory_iterator(app)) {
            if (item.is_symlink()) continue;
            EXPECT_EQ(::acl_extended_file_nofollow(item.path().c_str()), 0) << item.path();
        }
    }
}

// A folder that hands its group down (set-group-ID, as a shared folder is) gives what the hub
// unpacks there a group of other users: that group's write goes too, not only everyone's.
TEST(UnpackerModes, AGroupOfOtherUsersCannotChangeTheUnpackedApp) {
    const support::TempDir base(support::ownFolder());
    ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt);
    const auto group = groupOfOthers(base.path());
    if (!group) GTEST_SKIP() << "this user can give its files no group but its own private one";
    const auto archives = archivesOpenToAll(base.path());
    const auto work = base.path() / "work";
    fs::create_directories(work);
    ASSERT_EQ(::chown(work.c_str(), static_cast<uid_t>(-1), *group), 0);
    // The leading 2 is the set-group-ID bit, which makes new entries take this folder's group. The
    // folder grants the group no write, so it does not itself open the app to others.
    ASSERT_EQ(::chmod(work.c_str(), 02755), 0);
    const NoUmask noUmask;
    for (const auto& [name, archive, kind] : archives) {
        SCOPED_TRACE(name);
        fs::remove_all(work / "unpacked");
        const auto app = unpacker.unpack(archive, kind, work).app;
        struct stat info {};
        ASSERT_EQ(::stat(app.c_str(), &info), 0);
        // Without this the next check could pass for the wrong reason: files left in the user's
        // private group have no other user to keep out.
        ASSERT_EQ(info.st_gid, *group) << "the folder handed its group down";
        EXPECT_EQ(platform::othersCanChangeBundle(app), std::nullopt);
    }
}

// ditto's digests of what it wrote stand for the app's files, by their paths in the app, only where
// no other user could change the files before the caller moves the app: in a work folder no one
// else can change. Elsewhere there are none, and the files are read back.
TEST(UnpackerDigests, GivenOnlyWhereNoOtherUserCanChangeTheFiles) {
    const support::TempDir base(support::ownFolder());
    ASSERT_EQ(platform::othersCanChange(base.path()), std::nullopt);
    const auto volume = base.path() / "volume";
    // Has the same files as the zip below, and like it a link in the app and a read-me beside it,
    // neither of which may get a digest.
    support::makeApp(volume / "Foo.app", "com.x.foo", {{"Contents/Resources/a.txt", "a"}});
    fs::create_symlink("Resources/a.txt", volume / "Foo.app/Contents/Alias");
    std::ofstream(volume / "ReadMe.txt") << "beside the app";
    const auto zip = base.path() / "download.zip";
    support::writeZip(zip, {{"Foo.app/", Type::folder, "", 0755},
                            {"Foo.app/Contents/Info.plist", Type::file, "<plist/>"},
                            {"Foo.app/Contents/Resources/a.txt", Type::file, "a"},
                            {"Foo.app/Contents/Alias", Type::link, "Resources/a.txt"},
                            {"ReadMe.txt", Type::file, "beside the app"}});
    const auto dmg = base.path() / "download.dmg";
    support::makeDiskImage(volume, dmg);
    const auto work = base.path() / "work";
    for (const auto& [kind, archive] : {std::pair{Kind::zip, zip}, std::pair{Kind::dmg, dmg}}) {
        for (const bool othersCanWrite : {false, true}) {
            SCOPED_TRACE(archive.filename().string() + (othersCanWrite ? ", others can write" : ""));
            fs::remove_all(work);
            fs::create_directories(work);
            // Set after creation because create_directories is subject to the umask and
            // fs::permissions is not, so the folder is really open to everyone in the second
            // round.
            fs::permissions(work, othersCanWrite ? fs::perms::all : fs::perms::owner_all);
            const auto unpacked = unpacker.unpack(archive, kind, work);
            if (othersCanWrite) {
                EXPECT_EQ(unpacked.written, nullptr);
                continue;
            }
            ASSERT_NE(unpacked.written, nullptr);
            std::size_t files = 0;
            for (const auto& item : fs::recursive_directory_iterator(unpacked.app)) {
                if (item.is_symlink() || !item.is_regular_file()) continue;
                ++files;
                // Digests are looked up by the path inside the app, such as "Contents/Info.plist",
                // with no app name in front.
                const auto name = item.path().lexically_relative(unpacked.app).generic_string();
                const auto* digest = unpacked.written->find(name);
                ASSERT_NE(digest, nullptr) << name;
                EXPECT_EQ(*digest, platform::Sha256::ofFile(item.path()).value) << name;
            }
            // Each file was found above, so an equal count means there are no further digests,
            // such as one for the Alias link or ReadMe.txt.
            EXPECT_EQ(unpacked.written->size(), files);
        }
    }
}

TEST_F(UnpackerTest, DiskImagesCopyTheOneAppAndLeaveNoMountFolder) {
    const struct {
        const char* name;
        // Fills an empty folder that then becomes the content of the image. A plain function
        // pointer is enough, as the lambdas capture nothing.
        void (*fill)(const fs::path& volume);
        Outcome expect;
    } cases[] = {
        {"app beside a link to Applications",
         [](const fs::path& v) {
             support::makeApp(v / "Foo.app", "com.x.foo");
             fs::create_symlink("Versions/A", v / "Foo.app" / "Contents" / "Current");
             // This absolute link stands beside the app, not in it, so it must not get the image
             // refused. The last case puts a link leading out inside the app, and that one is
             // refused.
             fs::create_symlink("/Applications", v / "Applications");
         },
         Outcome::app},
        {"only app-named item is a link",
         [](const fs::path& v) {
             support::makeApp(v / "Real", "com.x.foo");
             fs::create_symlink("Real", v / "Foo.app");
         },
         Outcome::unexpected},
        {"two apps",
         [](const fs::path& v) {
             support::makeApp(v / "Foo.app", "com.x.foo");
             support::makeApp(v / "Bar.app", "com.x.bar");
         },
         Outcome::unexpected},
        {"link pointing outside",
         [](const fs::path& v) {
             support::makeApp(v / "Foo.app", "com.x.foo");
             fs::create_symlink("../../../../../../../../etc", v / "Foo.app" / "etc");
         },
         Outcome::tool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto volume = dir.path() / "volume";
        // The image is made from this folder, so an app left from the case before would change how
        // many the unpacker finds.
        fs::remove_all(volume);
        fs::create_directories(volume);
        c.fill(volume);
        const auto dmg = dir.path() / "download.dmg";
        support::makeDiskImage(volume, dmg);
        try {
            const auto result = unpacker.unpack(dmg, Kind::dmg, work()).app;
            EXPECT_EQ(c.expect, Outcome::app);
            EXPECT_EQ(result, work() / "unpacked" / "Foo.app");
            // Reads the link's own text without following it: the link has to arrive as a link,
            // with its target unchanged.
            EXPECT_EQ(fs::read_symlink(result / "Contents" / "Current"), "Versions/A");
            EXPECT_EQ(fs::status(result / "Contents" / "MacOS" / "Foo").permissions() & fs::perms::owner_exec,
                      fs::perms::owner_exec);
        } catch (const Unpacker::Failure& failure) {
            EXPECT_EQ(c.expect, std::holds_alternative<Unpacker::Failure::Tool>(failure.value())
                                    ? Outcome::tool
                                    : Outcome::unexpected)
                << failure.what();
        }
        // The source folder lies beside the archive and is the test's own, so it is named here to
        // keep it from counting as a stray.
        expectNothingOutsideWork(dmg, volume);
        fs::remove_all(work());
    }
}

TEST_F(UnpackerTest, DiskImageThatIsNoImageFailsAsHdiutil) {
    const auto dmg = dir.path() / "download.dmg";
    std::ofstream(dmg) << "not a disk image";
    try {
        unpacker.unpack(dmg, Kind::dmg, work());
        FAIL() << "garbage attached";
    } catch (const Unpacker::Failure& failure) {
        const auto* tool = std::get_if<Unpacker::Failure::Tool>(&failure.value());
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->message.starts_with("hdiutil 1: ")) << tool->message;
    }
    expectNothingOutsideWork(dmg);
}

// A stand-in hdiutil whose attach reply is fixed, beside the real ditto.
class FakeAttachTest : public UnpackerTest {
protected:
    // The script answers detach with success and anything else with the fixed reply; the quoted
    // 'EOF' keeps the shell from expanding what is in it. The tools folder lies in the test's own
    // folder, so expectNothingOutsideWork would report it, and these tests check tmp() or the
    // result instead.
    Unpacker withReply(const std::string& plist) {
        const auto tools = dir.path() / "tmp-tools";
        fs::create_directories(tools);
        fs::create_symlink(fs::path(PORVALIS_HELPERS_DIR) / "ditto", tools / "ditto");
        std::ofstream(tools / "hdiutil") << "#!/bin/sh\n[ \"$1\" = detach ] && exit 0\ncat <<'EOF'\n"
                                         << plist << "\nEOF\n";
        // A file made through ofstream is not executable, so without this the tool could not be
        // started.
        fs::permissions(tools / "hdiutil", fs::perms(0755));
        return Unpacker{tools};
    }
};

TEST_F(FakeAttachTest, TakesTheFirstEntityWithAMountPoint) {
    // The outside folder plays the mounted volume. The x.dmg given to unpack is never created, as
    // the scripted hdiutil does not look at it.
    const auto volume = dir.path() / "outside";
    support::makeApp(volume / "Foo.app", "com.x.foo");
    // The first entity has no mount point and must be passed over, and the third names a folder
    // that does not exist, so the app is found only if the second is taken.
    const auto tool = withReply(
        "<plist version=\"1.0\"><dict><key>system-entities</key><array>"
        "<dict><key>content-hint</key><string>GUID_partition_scheme</string></dict>"
        "<dict><key>mount-point</key><string>" +
        volume.string() +
        "</string></dict>"
        "<dict><key>mount-point</key><string>/nonexistent</string></dict></array></dict></plist>");
    EXPECT_EQ(tool.unpack(dir.path() / "x.dmg", Kind::dmg, work()).app, work() / "unpacked" / "Foo.app");
    EXPECT_TRUE(fs::exists(work() / "unpacked" / "Foo.app" / "Contents" / "Info.plist"));
}

TEST_F(FakeAttachTest, ReplyWithoutMountPointIsAToolFailure) {
    // Three ways to lack a mount point: no property list at all, a list without system-entities,
    // and an entity without the key. All have to end in the same message.
    for (const std::string reply :
         {"garbage", "<plist version=\"1.0\"><dict/></plist>",
          "<plist version=\"1.0\"><dict><key>system-entities</key><array><dict/></array></dict></plist>"}) {
        SCOPED_TRACE(reply);
        // withReply makes a symlink, and create_symlink throws if the name is already there, so
        // the folder goes before each reply.
        fs::remove_all(dir.path() / "tmp-tools");
        const auto tool = withReply(reply);
        try {
            tool.unpack(dir.path() / "x.dmg", Kind::dmg, work());
            FAIL() << "no mount point accepted";
        } catch (const Unpacker::Failure& failure) {
            EXPECT_EQ(failure, Unpacker::Failure::tool("hdiutil gave no mount point"));
        }
        EXPECT_TRUE(fs::is_empty(tmp()));
    }
}

TEST(UnpackerRun, MessageNamesToolStatusAndFirst200Characters) {
    // The limit counts characters as a reader sees them, not bytes: 199 zeros and an "e" with its
    // two-byte accent make 200 characters in 202 bytes, and "xyz" is cut. The byte \377 is not
    // valid UTF-8 and becomes U+FFFD. Its expected text is split before "b" because a hex escape
    // would otherwise take that letter as another digit.
    const struct {
        const char* name;
        std::string script;
        std::string expect;
    } cases[] = {
        {"short", "printf 'bad thing' >&2; exit 3", "sh 3: bad thing"},
        {"long cut after 200", "printf '%0300d' 0 >&2; exit 2", "sh 2: " + std::string(200, '0')},
        {"combining marks count as one", "printf '%0199de\\314\\201xyz' 0 >&2; exit 2",
         "sh 2: " + std::string(199, '0') + "e\xcc\x81"},
        {"invalid UTF-8 replaced", "printf 'a\\377b' >&2; exit 1",
         "sh 1: a\xef\xbf\xbd"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Unpacker::run("/bin/sh", {"-c", c.script});
            FAIL() << "a failing tool succeeded";
        } catch (const Unpacker::Failure& failure) {
            EXPECT_EQ(failure, Unpacker::Failure::tool(c.expect));
        }
    }
    // On success only standard output is returned; what the tool writes to standard error is left
    // out.
    EXPECT_EQ(Unpacker::run("/bin/sh", {"-c", "printf out; printf err >&2"}), "out");
    // A tool that cannot be started has no exit status to report, so it is a system_error and not
    // a Failure.
    EXPECT_THROW(Unpacker::run("/nonexistent/tool", {}), std::system_error);
}

// The helper tools end with a status of their own for a write the system refused; only those
// statuses are write failures, and the message still names the tool.
TEST(UnpackerRun, TheToolsStatusesForARefusedWriteAreWriteFailures) {
    // Here sh plays the helper by ending with a chosen status. 73 sits right beside the two
    // special ones and must still be an ordinary tool failure.
    const struct {
        const char* name;
        std::string script;
        Unpacker::Failure expect;
    } cases[] = {
        {"no room", "printf 'full' >&2; exit 75", Unpacker::Failure::outOfSpace("sh 75: full")},
        {"refused otherwise", "printf 'broken' >&2; exit 74",
         Unpacker::Failure::writeFailed("sh 74: broken")},
        {"any other status", "printf 'bad' >&2; exit 73", Unpacker::Failure::tool("sh 73: bad")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Unpacker::run("/bin/sh", {"-c", c.script});
            FAIL() << "a failing tool succeeded";
        } catch (const Unpacker::Failure& failure) {
            EXPECT_EQ(failure, c.expect) << failure.what();
        }
    }
}

// A tool that would run for ten minutes ends as soon as the stop is requested; one stopped before
// it starts never runs. The script tells through a FIFO that it runs, so nothing here is timed.
TEST(UnpackerRun, AStopRequestEndsTheToolAsACancellation) {
    support::TempDir dir;
    const auto fifo = dir.path() / "started";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::stop_source stop;
    // Declared after the FIFO path and the stop source, so it is joined before either of them is
    // destroyed.
    std::jthread canceller([&] {
        // Opening a FIFO to read blocks until someone opens it to write, so the stop is requested
        // only once the script is running.
        std::ifstream(fifo).get();
        stop.request_stop();
    });
    const auto begin = std::chrono::steady_clock::now();
    // exec puts sleep in the shell's place, so the process that was started is the one that would
    // last ten minutes.
    EXPECT_THROW(
        Unpacker::run("/bin/sh", {"-c", "echo >'" + fifo.string() + "'; exec sleep 600"}, stop.get_token()),
        porvalis::CancellationError);
    // A wide bound that only tells an ended tool from a sleep of 600 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));

    const auto marker = dir.path() / "ran";
    // The same source is used again: a stop once requested stays requested, so this run begins
    // already cancelled.
    EXPECT_THROW(Unpacker::run("/bin/sh", {"-c", "touch '" + marker.string() + "'"}, stop.get_token()),
                 porvalis::CancellationError);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(UnpackerMountFolder, FreshUpperCaseUuidNameInTheTemporaryFolder) {
    const auto a = Unpacker::mountFolder();
    const auto b = Unpacker::mountFolder();
    EXPECT_NE(a, b);
    const auto name = a.filename().string();
    // A UUID in text is 36 characters, 32 hexadecimal digits and 4 hyphens. The prefix takes 15,
    // which is where the substr below starts.
    ASSERT_EQ(name.size(), std::string("porvalis-mount-").size() + 36);
    EXPECT_TRUE(name.starts_with("porvalis-mount-"));
    for (const char ch : name.substr(15))
        EXPECT_TRUE(ch == '-' || std::isdigit(ch) || (ch >= 'A' && ch <= 'F'));
    // Only a name is handed out; making the folder is left to the caller.
    EXPECT_FALSE(fs::exists(a));
}
