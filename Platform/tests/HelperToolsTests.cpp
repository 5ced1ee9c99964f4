// The ditto and hdiutil helpers run as the unpacker runs them: as programs, judged by their exit
// status, standard error and what they leave on disk.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <system_error>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Process/Process.h"
#include "Platform/Tools/common/ExitStatus.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/UdifImage.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

platform::Process::Result helper(const char* name, std::vector<std::string> arguments) {
    return platform::Process(fs::path(PORVALIS_HELPERS_DIR) / name, std::move(arguments)).run();
}

using support::ZipEntry;
using Type = ZipEntry::Type;
constexpr uid_t nobody = 65534;
using support::asNobody;

mode_t modeOf(const fs::path& item) {
    struct stat info {};
    return ::lstat(item.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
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

// A failed expansion removes what it wrote (and only that): two links that are harmless by their
// text alone lead out together, and must not stay when a later entry is refused; a file damaged
// in the middle of many fails one of the workers while the others write.
TEST(Ditto, FailedExpansionLeavesOnlyWhatWasThere) {
    const std::vector<ZipEntry> escapingLinks = {
        {"a/", Type::folder, "", 0755}, {"a/up", Type::link, ".."}, {"a/esc", Type::link, "up/.."}};
    std::vector<ZipEntry> manyFiles{{"Foo.app/", Type::folder, "", 0755}};
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        std::string content(3000, '\0');
        for (auto& byte : content) byte = static_cast<char>(random());
        manyFiles.push_back(
            {"Foo.app/" + std::to_string(i % 10) + "/" + std::to_string(i), Type::file, content});
    }
    const auto damaged = manyFiles[200].content.substr(1000, 256);
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
        std::vector<std::string> limit;
        bool expands;
        std::string damage;  // bytes of a file to change in the archive
    } cases[] = {
        {"escaping links, then a refused name",
         [&] {
             auto entries = escapingLinks;
             entries.push_back({"../evil", Type::file, "x"});
             return entries;
         }(),
         {},
         false,
         ""},
        {"escaping links at the end", escapingLinks, {}, false, ""},
        {"a damaged file among many", manyFiles, {}, false, damaged},
        {"the same files undamaged", manyFiles, {}, true, ""},
        {"more than the limit",
         {{"Foo.app/", Type::folder, "", 0755}, {"Foo.app/big", Type::file, std::string(200000, 'z')}},
         {"-limit", "100000"},
         false,
         ""},
        {"within the limit",
         {{"Foo.app/", Type::folder, "", 0755}, {"Foo.app/big", Type::file, std::string(100000, 'z')}},
         {"-limit", "100000"},
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        support::writeZip(dir.path() / "x.zip", c.entries);
        if (!c.damage.empty()) support::damageZip(dir.path() / "x.zip", c.damage);
        const auto destination = dir.path() / "d";
        fs::create_directories(destination);
        std::ofstream(destination / "keep") << "x";
        std::vector<std::string> arguments{"-x", "-k"};
        arguments.insert(arguments.end(), c.limit.begin(), c.limit.end());
        arguments.insert(arguments.end(), {(dir.path() / "x.zip").string(), destination.string()});
        const auto result = helper("ditto", arguments);
        EXPECT_EQ(result.succeeded(), c.expands) << result.errorOutput;
        if (!c.expands) {
            EXPECT_EQ(namesIn(destination), std::set<std::string>{"keep"});
        }
    }

    support::TempDir dir;
    support::makeApp(dir.path() / "Foo.app", "com.x.foo",
                     {{"Contents/Resources/big", std::string(200000, 'z')}});
    const auto copy = dir.path() / "out" / "Foo.app";
    EXPECT_EQ(
        helper("ditto", {"-limit", "100000", (dir.path() / "Foo.app").string(), copy.string()}).exitCode, 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
}

// A file of the archive is never written through a link already in the destination, nor over an item
// already there: the run fails, and what the link points to and the item stay as they were.
TEST(Ditto, NothingIsWrittenThroughALinkOrOverAnItemAlreadyThere) {
    support::TempDir dir;
    const auto outside = dir.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "target") << "outside";
    support::writeZip(dir.path() / "x.zip", {{"Foo.app/", Type::folder, "", 0755},
                                             {"Foo.app/file", Type::file, "new"},
                                             {"link", Type::file, "new"},
                                             {"kept", Type::file, "new"}});
    const auto destination = dir.path() / "d";
    fs::create_directories(destination);
    fs::create_symlink(outside / "target", destination / "link");
    std::ofstream(destination / "kept") << "before";
    const auto result = helper("ditto", {"-x", "-k", (dir.path() / "x.zip").string(), destination.string()});
    EXPECT_FALSE(result.succeeded());
    std::ifstream target(outside / "target"), kept(destination / "kept");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "outside");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "before");
    EXPECT_EQ(namesIn(destination), (std::set<std::string>{"kept", "link"}));
}

// A write the system refuses ends with the status of its cause, whichever form writes, and leaves
// nothing: a full disk or a reached quota is no room, any other refusal a failed write, and neither
// a bad archive.
TEST(Ditto, AWriteTheSystemRefusesEndsWithTheStatusOfItsCause) {
    namespace ExitStatus = platform::tools::ExitStatus;
    const struct {
        const char* name;
        int error;
        int status;
    } cases[] = {
        {"disk full", ENOSPC, ExitStatus::noSpace},
        {"quota reached", EDQUOT, ExitStatus::noSpace},
        {"device error", EIO, ExitStatus::writeFailed},
        {"file too large", EFBIG, ExitStatus::writeFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto tools = support::failingTools(dir.path() / "tools", PORVALIS_HELPERS_DIR, c.error);
        support::makeApp(dir.path() / "Foo.app", "com.x.foo");
        support::writeZip(dir.path() / "x.zip", {{"Foo.app/", Type::folder, "", 0755},
                                                 {"Foo.app/Contents/Info.plist", Type::file, "<plist/>"}});
        const auto destination = dir.path() / "d";
        fs::create_directories(destination);
        const auto expanded = platform::Process(tools / "ditto", {"-x", "-k", (dir.path() / "x.zip").string(),
                                                                  destination.string()})
                                  .run();
        EXPECT_EQ(expanded.exitCode, c.status) << expanded.errorOutput;
        EXPECT_TRUE(fs::is_empty(destination));
        const auto copy = dir.path() / "out" / "Foo.app";
        const auto copied =
            platform::Process(tools / "ditto", {(dir.path() / "Foo.app").string(), copy.string()}).run();
        EXPECT_EQ(copied.exitCode, c.status) << copied.errorOutput;
        EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
    }
}

// 7-Zip and Python flag UTF-8 names; they expand, and the name checks still hold for them.
TEST(Ditto, NamesFlaggedAsUtf8Expand) {
    const struct {
        const char* name;
        std::string entry;
        bool expands;
    } cases[] = {
        {"accented app name", "Caf\u00e9.app/Contents/Info.plist", true},
        {"accented name with ..", "Caf\u00e9.app/../../\u00e9vil", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        support::writeZip(dir.path() / "x.zip", {{c.entry, Type::file, "<plist/>"}}, true);
        const auto result =
            helper("ditto", {"-x", "-k", (dir.path() / "x.zip").string(), (dir.path() / "d").string()});
        EXPECT_EQ(result.succeeded(), c.expands) << result.errorOutput;
        EXPECT_EQ(fs::exists(dir.path() / "d" / c.entry), c.expands);
    }
}

// With -digests both forms print the digest of each file they wrote, by its path below the
// destination's folder for a copy and below the destination for an expansion: every record is the
// file's as it lies on disk, and every file has one but one written in pieces out of order, as a
// sparse file is copied where the file system tells its holes. Links have none.
TEST(Ditto, DigestsNameEachFileAsItWasWritten) {
    support::TempDir dir;
    const auto source = dir.path() / "Foo.app";
    support::makeApp(source, "com.x.foo",
                     {{"Contents/Resources/a.txt", "a"}, {"Contents/Resources/empty", ""}});
    fs::create_symlink("Resources/a.txt", source / "Contents" / "Alias");
    const auto sparse = source / "Contents" / "Resources" / "sparse";
    {
        std::ofstream out(sparse, std::ios::binary);
        out << "start";
        out.seekp(std::streamoff{1} << 20);
        out << "middle";
    }
    fs::resize_file(sparse, std::uintmax_t{4} << 20);
    support::zipItem(source, dir.path() / "x.zip");

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        fs::path folder;  // of the records
    } cases[] = {
        {"expansion",
         {"-x", "-k", "-digests", (dir.path() / "x.zip").string(), (dir.path() / "z").string()},
         dir.path() / "z"},
        {"copy", {"-digests", source.string(), (dir.path() / "c" / "Foo.app").string()}, dir.path() / "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = helper("ditto", c.arguments);
        ASSERT_TRUE(result.succeeded()) << result.errorOutput;
        const auto written = platform::WrittenDigests::parse(result.output);
        ASSERT_TRUE(written);
        std::size_t files = 0;
        for (const auto& item : fs::recursive_directory_iterator(c.folder)) {
            const auto name = item.path().lexically_relative(c.folder).generic_string();
            const auto* digest = written->find(name);
            if (item.is_symlink() || !item.is_regular_file()) {
                EXPECT_EQ(digest, nullptr) << name;
                continue;
            }
            ++files;
            if (!digest) {
                EXPECT_EQ(item.path(), c.folder / "Foo.app/Contents/Resources/sparse");
                continue;
            }
            EXPECT_EQ(*digest, platform::Sha256::ofFile(item.path()).value) << name;
        }
        EXPECT_GE(written->size() + 1, files);
    }
    const auto plain = helper("ditto", {source.string(), (dir.path() / "plain" / "Foo.app").string()});
    ASSERT_TRUE(plain.succeeded()) << plain.errorOutput;
    EXPECT_EQ(plain.output, "");
}

// A port on 127.0.0.1 that takes connections, and tells whether one came.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_.get(), 4) != 0 ||
            ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::system_error(errno, std::generic_category(), "listen");
        port_ = ntohs(address.sin_port);
    }
    int port() const { return port_; }
    // A connection completes before the connecting call returns, so one made earlier waits here.
    bool connected() const {
        const platform::FileDescriptor accepted(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        return accepted.get() >= 0;
    }

private:
    platform::FileDescriptor fd_;
    int port_ = 0;
};

// The form that expands an archive as it arrives, before its digest is checked, confines itself
// before it reads a byte of it (the tests' build of ditto probes that right after): it can neither
// make a file outside its destination nor connect to a port, by a socket made before or after, nor
// make a socket at all. Confined, it still expands the archive, UTF-8 names, folders and links, as
// the whole-archive form does.
TEST(Ditto, AnArchiveExpandedAsItArrivesIsExpandedConfined) {
    // Landlock's network rules came with its fourth version.
    if (::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) < 4)
        GTEST_SKIP() << "the kernel's Landlock cannot confine a process's network";
    support::TempDir dir;
    const auto zip = dir.path() / "x.zip";
    support::writeZip(zip,
                      {{"Caf\u00e9.app/", Type::folder, "", 0755},
                       {"Caf\u00e9.app/Contents/Info.plist", Type::file, "<plist/>"},
                       {"Caf\u00e9.app/Contents/Current", Type::link, "Info.plist"}},
                      true);
    const Listener listener;
    const auto outside = dir.path() / "outside";
    const support::ScopedEnv probe{{"PORVALIS_PROBE_FILE", outside.string()},
                                   {"PORVALIS_PROBE_PORT", std::to_string(listener.port())}};
    platform::Process ditto(PROBING_DITTO, {"-x", "-k", "-stream", "-limit", "100000", "-digests",
                                            zip.string(), (dir.path() / "arrived").string()});
    ditto.input = std::to_string(fs::file_size(zip)) + "\nend\n";
    const auto arrived = ditto.run();
    ASSERT_TRUE(arrived.succeeded()) << arrived.errorOutput;
    for (const auto* refused : {"probe create: refused", "probe connect: refused", "probe socket: refused"})
        EXPECT_NE(arrived.errorOutput.find(refused), std::string::npos) << arrived.errorOutput;
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_FALSE(listener.connected());

    const auto whole =
        helper("ditto", {"-x", "-k", "-digests", zip.string(), (dir.path() / "whole").string()});
    ASSERT_TRUE(whole.succeeded()) << whole.errorOutput;
    EXPECT_EQ(arrived.output, whole.output);
    const auto app = dir.path() / "arrived" / "Caf\u00e9.app" / "Contents";
    EXPECT_EQ(fs::read_symlink(app / "Current"), "Info.plist");
    std::ifstream plist(app / "Info.plist");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plist), {}), "<plist/>");
}

// Where the kernel cannot confine it (here, as one without Landlock), the form that expands an
// arriving archive reads none of it, not even opening it (a pipe, which an open for reading would
// wait on for good): it ends as for an archive that cannot be expanded as it arrives, having written
// nothing, once its writer says the archive is whole; the archive is then expanded whole.
TEST(Ditto, WithoutConfinementAnArchiveIsExpandedOnlyOnceWhole) {
    const support::ScopedEnv noLandlock{{"PORVALIS_PROBE_NO_LANDLOCK", "1"}};
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a zip");
        support::TempDir dir;
        const auto zip = dir.path() / "x.zip";
        if (pipe) {
            ASSERT_EQ(::mkfifo(zip.c_str(), 0600), 0);
        } else {
            support::writeZip(zip, {{"Foo.app/Contents/Info.plist", Type::file, "<plist/>"}});
        }
        const auto destination = dir.path() / "d";
        platform::Process ditto(PROBING_DITTO, {"-x", "-k", "-stream", zip.string(), destination.string()});
        ditto.input = std::to_string(pipe ? 0 : fs::file_size(zip)) + "\nend\n";
        ditto.timeLimit = std::chrono::seconds(60);
        const auto arrived = ditto.run();
        EXPECT_EQ(arrived.exitCode, platform::tools::ExitStatus::cannotStream) << arrived.errorOutput;
        EXPECT_NE(arrived.errorOutput.find("cannot confine"), std::string::npos) << arrived.errorOutput;
        EXPECT_TRUE(fs::is_empty(destination));
        if (pipe) continue;
        const auto whole = helper("ditto", {"-x", "-k", zip.string(), destination.string()});
        EXPECT_TRUE(whole.succeeded()) << whole.errorOutput;
        EXPECT_TRUE(fs::exists(destination / "Foo.app" / "Contents" / "Info.plist"));
    }
}

// Whatever modes an archive or image holds, no other user may write to what it expands to, and
// its owner can always enter, check and remove its folders.
TEST(HelperTools, ExpandedModesAreSafe) {
    const struct {
        const char* name;
        int mode;
        bool folder;
        mode_t expected;
    } cases[] = {
        {"world-writable file", 0777, false, 0755},
        {"group-writable file", 0664, false, 0644},
        {"sticky world-writable folder", 01777, true, 0755},
        {"folder of mode 000", 0, true, 0700},
        {"set-uid file", 04755, false, 0755},
    };
    support::TempDir dir;
    std::vector<ZipEntry> entries{{"Foo.app/", Type::folder, "", 0755}};
    const auto volume = dir.path() / "volume";
    support::makeApp(volume / "Foo.app", "com.x.foo");
    for (const auto& c : cases) {
        const std::string name = std::string("Foo.app/") + c.name;
        if (c.folder) {
            entries.push_back({name + "/", Type::folder, "", c.mode});
            entries.push_back({name + "/inner", Type::file, "x", 0644});
            fs::create_directories(volume / name);
            std::ofstream(volume / name / "inner") << "x";
        } else {
            entries.push_back({name, Type::file, "x", c.mode});
            std::ofstream(volume / name) << "x";
        }
    }
    support::writeZip(dir.path() / "x.zip", entries);
    for (const auto& c : cases) ::chmod((volume / "Foo.app" / c.name).c_str(), static_cast<mode_t>(c.mode));
    support::makeDiskImage(volume, dir.path() / "x.dmg");

    const auto zipped =
        helper("ditto", {"-x", "-k", (dir.path() / "x.zip").string(), (dir.path() / "z").string()});
    ASSERT_TRUE(zipped.succeeded()) << zipped.errorOutput;
    fs::create_directories(dir.path() / "mount");
    const auto attached = helper("hdiutil", {"attach", "-mountrandom", (dir.path() / "mount").string(),
                                             "-plist", (dir.path() / "x.dmg").string()});
    ASSERT_TRUE(attached.succeeded()) << attached.errorOutput;
    const fs::path mountPoint = *platform::PropertyList::parse(attached.output)
                                     ->find("system-entities")
                                     ->array()
                                     ->front()
                                     .find("mount-point")
                                     ->string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modeOf(dir.path() / "z" / "Foo.app" / c.name), c.expected);
        EXPECT_EQ(modeOf(mountPoint / "Foo.app" / c.name), c.expected);
    }
}

// A normal user (not root, whom no mode stops) expands a folder of mode 000 and removes it again.
TEST(HelperTools, UnprivilegedUserExpandsAndRemovesFoldersOfMode000) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    support::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
    const auto zip = dir.path() / "x.zip";
    support::writeZip(zip, {{"Foo.app/", Type::folder, "", 0755},
                            {"Foo.app/Locked/", Type::folder, "", 0},
                            {"Foo.app/Locked/inner", Type::file, "x"}});
    const auto destination = dir.path() / "d";
    const auto result = platform::Process("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                      (fs::path(PORVALIS_HELPERS_DIR) / "ditto").string(),
                                                      "-x", "-k", zip.string(), destination.string()})
                            .run();
    EXPECT_TRUE(result.succeeded()) << result.errorOutput;
    EXPECT_TRUE(asNobody([&] { return !platform::removeTree(destination); }));
    EXPECT_FALSE(fs::exists(destination));

    // A tree the user locked by hand goes as well.
    const auto locked = dir.path() / "locked";
    EXPECT_TRUE(asNobody([&] {
        fs::create_directories(locked / "a" / "b");
        std::ofstream(locked / "a" / "b" / "f") << "x";
        ::chmod((locked / "a" / "b").c_str(), 0);
        ::chmod((locked / "a").c_str(), 0);
        return !platform::removeTree(locked);
    }));
    EXPECT_FALSE(fs::exists(locked));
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

// Only a UDIF image of a volume attaches: not anything else 7-Zip reads, and not an image whose
// files declare more than the limit.
TEST(Hdiutil, FailedAttachLeavesNothingInTheMountFolder) {
    support::TempDir dir;
    const auto volume = dir.path() / "volume";
    support::makeApp(volume / "Foo.app", "com.x.foo", {{"Contents/Resources/big", std::string(200000, 'z')}});
    support::writeZip(dir.path() / "app.zip", {{"Foo.app/Contents/Info.plist", Type::file, "<plist/>"}});
    const auto tarred =
        platform::Process("tar", {"-cf", (dir.path() / "app.tar").string(), "-C", volume.string(), "Foo.app"})
            .run();
    ASSERT_TRUE(tarred.succeeded()) << tarred.errorOutput;
    support::writeUdif(dir.path() / "app.zip", dir.path() / "zip-inside.dmg");
    support::makeDiskImage(volume, dir.path() / "app.dmg");
    std::ofstream(dir.path() / "junk.dmg") << "not an image";
    const struct {
        const char* name;
        const char* image;
        std::vector<std::string> limit;
        bool attaches;
    } cases[] = {
        {"junk", "junk.dmg", {}, false},
        {"a zip", "app.zip", {}, false},
        {"a tar", "app.tar", {}, false},
        {"a zip inside a UDIF image", "zip-inside.dmg", {}, false},
        {"an image declaring more than the limit", "app.dmg", {"-limit", "100000"}, false},
        {"an image within the limit", "app.dmg", {"-limit", "1000000"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mount = dir.path() / "mount";
        fs::remove_all(mount);
        fs::create_directories(mount);
        std::vector<std::string> arguments{"attach"};
        arguments.insert(arguments.end(), c.limit.begin(), c.limit.end());
        arguments.insert(arguments.end(),
                         {"-mountrandom", mount.string(), "-plist", (dir.path() / c.image).string()});
        const auto result = helper("hdiutil", arguments);
        EXPECT_EQ(result.succeeded(), c.attaches) << result.errorOutput;
        if (c.attaches) continue;
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errorOutput.starts_with("hdiutil: ")) << result.errorOutput;
        EXPECT_TRUE(fs::is_empty(mount));
    }
}

// A write the system refuses while an image attaches (7-Zip expanding it into a full temporary
// folder) ends with the status of its cause, as ditto's do, not as a bad image, and leaves
// nothing in the mount folder.
TEST(Hdiutil, AWriteTheSystemRefusesEndsWithTheStatusOfItsCause) {
    namespace ExitStatus = platform::tools::ExitStatus;
    const struct {
        const char* name;
        int error;
        int status;
    } cases[] = {
        {"disk full", ENOSPC, ExitStatus::noSpace},
        {"quota reached", EDQUOT, ExitStatus::noSpace},
        {"device error", EIO, ExitStatus::writeFailed},
    };
    support::TempDir dir;
    const auto volume = dir.path() / "volume";
    support::makeApp(volume / "Foo.app", "com.x.foo");
    const auto dmg = dir.path() / "x.dmg";
    support::makeDiskImage(volume, dmg);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tools = support::failingTools(dir.path() / ("tools-" + std::to_string(c.error)),
                                                 PORVALIS_HELPERS_DIR, c.error);
        const auto mount = dir.path() / ("mount-" + std::to_string(c.error));
        fs::create_directories(mount);
        const auto result = platform::Process(tools / "hdiutil", {"attach", "-mountrandom", mount.string(),
                                                                  "-plist", dmg.string()})
                                .run();
        EXPECT_EQ(result.exitCode, c.status) << result.errorOutput;
        EXPECT_TRUE(fs::is_empty(mount));
    }
}
