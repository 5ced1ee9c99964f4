/*
 * Checks how a bundle folder is opened, how its Info.plist is read and where its resources are
 * found, with most cases built on disk in a temporary folder. Two helpers write files and property
 * lists; the tests then open the folder and compare what the bundle answers. A missing or broken
 * list must still give a bundle, with an empty dictionary, while a path that is no folder gives
 * none. Watch uses inotify to show that special files in the list's place stay unopened. The
 * enclosing-app cases use made-up paths that need not exist.
 */
#include "Platform/Bundle/Bundle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <utility>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Bundle;
namespace fs = std::filesystem;

void putFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The identifier goes into the XML as it is, so it must hold no markup characters. The version is
// an integer on purpose: it lets a test tell a text value from one of another type.
std::string infoPlist(const std::string& identifier) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier +
           "</string><key>CFBundleVersion</key><integer>7</integer>"
           "<key>CFBundleName</key><string>Alpha</string></dict></plist>\n";
}

TEST(Bundle, ReadsInfoFromContentsOrFlat) {
    support::TempDir dir;
    putFile(dir.path() / "Alpha.app" / "Contents" / "Info.plist", infoPlist("com.example.alpha"));
    putFile(dir.path() / "Kit.bundle" / "Info.plist", infoPlist("com.example.kit"));

    const auto app = Bundle::open(dir.path() / "Alpha.app");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->path(), dir.path() / "Alpha.app");
    EXPECT_EQ(app->identifier(), "com.example.alpha");
    EXPECT_EQ(app->infoString("CFBundleName"), "Alpha");
    EXPECT_EQ(app->infoString("CFBundleVersion"), std::nullopt);  // an integer, not text
    EXPECT_EQ(*app->info().find("CFBundleVersion")->integer(), 7);
    EXPECT_EQ(app->infoString("Missing"), std::nullopt);

    // With no Contents folder, the Info.plist directly inside the bundle counts.
    const auto flat = Bundle::open(dir.path() / "Kit.bundle");
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->identifier(), "com.example.kit");
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

// The last two cases are well-formed XML, so only their depth or size can make them fail. The text
// alone in the last one is 1 << 20 = 1048576 bytes, which puts the whole file above a megabyte,
// and its identifier must not come through.
TEST(Bundle, UnreadableInfoGivesAnEmptyOne) {
    support::TempDir dir;
    const struct {
        const char* name;
        std::optional<std::string> bytes;
    } cases[] = {
        {"missing", std::nullopt},
        {"garbage", "\x01\x02 not a property list"},
        {"cut binary", "bplist00\x10"},
        {"not a dictionary", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"nested 100000 deep", "<plist version=\"1.0\"><dict><key>a</key>" + repeated("<array>", 100000) +
                                   repeated("</array>", 100000) + "</dict></plist>"},
        {"over a megabyte", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" +
                                std::string(1 << 20, 'a') + "</string></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir.path() / (std::string(c.name) + ".app");
        fs::create_directories(folder / "Contents");
        // The case without bytes leaves Contents in place but empty, so it tests a missing file
        // and not a missing folder.
        if (c.bytes) putFile(folder / "Contents" / "Info.plist", *c.bytes);
        const auto bundle = Bundle::open(folder);
        ASSERT_TRUE(bundle);
        // The pointer is checked first because the next line dereferences it: unreadable
        // information is still a dictionary, one without entries.
        ASSERT_TRUE(bundle->info().dictionary());
        EXPECT_TRUE(bundle->info().dictionary()->empty());
        EXPECT_EQ(bundle->identifier(), std::nullopt);
    }
}

// Counts the openings of one file, or the items made in one folder, from when it is made.
class Watch {
public:
    // The members are initialised in the order they are declared, so fd_ must stay declared before
    // watch_, which needs the open descriptor. IN_NONBLOCK lets events() stop when the queue is
    // empty instead of blocking.
    Watch(const fs::path& path, std::uint32_t events)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, path.c_str(), events)) {}
    ~Watch() { ::close(fd_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // inotify_add_watch gives -1 when the path cannot be watched; a caller must check this before
    // it trusts a count of zero.
    bool valid() const { return watch_ >= 0; }
    // The events since the last call. The kernel queues an event within the call that causes it.
    int events() {
        int count = 0;
        // Records are read in place from this buffer, hence the alignment of inotify_event.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            // Records vary in size: a fixed header, then len bytes of name, which is 0 for an
            // event on the watched file itself. Each step adds both, and count goes up once for
            // each record.
            for (const char* at = buffer; at < buffer + n; ++count)
                at += sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(at)->len;
        }
        return count;
    }

private:
    int fd_;
    int watch_;
};

// A FIFO or a device in the Info.plist's place, or a link to one (a tar makes either), reads as
// no information at once and is never opened: a scan of the user's Downloads must not wait for a
// writer that never comes, make a pseudo-terminal (/dev/ptmx) or reset a board on a serial port.
TEST(Bundle, AnInfoThatIsNoRegularFileGivesAnEmptyOneWithoutOpeningIt) {
    support::TempDir dir;
    const auto fifo = dir.path() / "Fifo.app" / "Contents" / "Info.plist";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One link leads to the FIFO above, so opening through the link would show up in the same
    // watch as opening it directly.
    const std::pair<const char*, fs::path> links[] = {
        {"Linked.app", fifo}, {"Terminal.app", "/dev/ptmx"}, {"Null.app", "/dev/null"}};
    for (const auto& [name, target] : links) {
        fs::create_directories(dir.path() / name / "Contents");
        fs::create_symlink(target, dir.path() / name / "Contents" / "Info.plist");
    }
    // Opening /dev/ptmx makes an item in /dev/pts, which inotify sees, unlike the open itself.
    Watch fifoOpens(fifo, IN_OPEN), terminals("/dev/pts", IN_CREATE);
    // Only the FIFO's watch is required. A system without a usable /dev/pts leaves the other one
    // invalid, and its final check is then skipped.
    ASSERT_TRUE(fifoOpens.valid());

    // The openings run under a helper that reports whether they ended, since a blocking open of a
    // FIFO for reading waits until a writer comes.
    const auto ended = support::endsWithoutWaiting([&] {
        for (const auto* name : {"Fifo.app", "Linked.app", "Terminal.app", "Null.app"}) {
            SCOPED_TRACE(name);
            const auto bundle = Bundle::open(dir.path() / name);
            // A failed ASSERT returns from the lambda alone, so the checks after it still run.
            ASSERT_TRUE(bundle);
            EXPECT_EQ(bundle->identifier(), std::nullopt);
        }
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(fifoOpens.events(), 0);
    // Each witness shows that its watch sees an opening.
    ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The call before emptied the queue, so exactly the one opening just made is counted.
    // O_NONBLOCK lets that opening return although the FIFO has no writer.
    EXPECT_EQ(fifoOpens.events(), 1);
    EXPECT_EQ(terminals.events(), 0);
    // The zero above had to be checked first, because this opening makes a terminal of its own.
    // O_NOCTTY keeps it from becoming the controlling terminal of the test process.
    if (const int terminal = ::open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC);
        terminals.valid() && terminal >= 0) {
        ::close(terminal);
        EXPECT_EQ(terminals.events(), 1);
    }
}

TEST(Bundle, OpensOnlyFolders) {
    support::TempDir dir;
    putFile(dir.path() / "file.app", "x");
    EXPECT_FALSE(Bundle::open(dir.path() / "file.app"));
    EXPECT_FALSE(Bundle::open(dir.path() / "absent.app"));
}

TEST(Bundle, FindsResourcesInContentsResourcesOrFlat) {
    support::TempDir dir;
    const auto app = dir.path() / "Hub.app";
    putFile(app / "Contents" / "Resources" / "catalog.json", "{}");
    fs::create_directories(app / "Contents" / "Resources" / "Kit_Kit.bundle");
    // This file lies beside Contents, not in its Resources, so a lookup by name must miss it
    // although it is inside the bundle.
    putFile(app / "stray.json", "{}");
    const auto flat = dir.path() / "Kit_Kit.bundle";
    putFile(flat / "texts.json", "{}");

    const auto nested = Bundle::open(app);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->resourcePath(), app / "Contents" / "Resources");
    EXPECT_EQ(nested->resource("catalog.json"), app / "Contents" / "Resources" / "catalog.json");
    EXPECT_EQ(nested->resource("Kit_Kit.bundle"), app / "Contents" / "Resources" / "Kit_Kit.bundle");
    EXPECT_EQ(nested->resource("stray.json"), std::nullopt);
    EXPECT_EQ(nested->resource("absent.json"), std::nullopt);

    const auto plain = Bundle::open(flat);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->resourcePath(), flat);
    EXPECT_EQ(plain->resource("texts.json"), flat / "texts.json");
}

// The app is found only where the executable lies directly in Contents/MacOS of a folder ending in
// .app. One level deeper (helpers/tool), another folder (Resources) or a missing part gives none,
// and a relative path gives a relative answer.
TEST(Bundle, EnclosingAppBundle) {
    const struct {
        const char* executable;
        std::optional<fs::path> app;
    } cases[] = {
        {"/Applications/Alpha.app/Contents/MacOS/Alpha", fs::path("/Applications/Alpha.app")},
        {"/home/u/Applications/Beta Tool.app/Contents/MacOS/beta",
         fs::path("/home/u/Applications/Beta Tool.app")},
        {"build/Porvalis.app/Contents/MacOS/Porvalis", fs::path("build/Porvalis.app")},
        {"/usr/bin/porvalis", std::nullopt},
        {"/Applications/Alpha.app/Contents/Resources/Alpha", std::nullopt},
        {"/Applications/Alpha.app/MacOS/Alpha", std::nullopt},
        {"/Applications/Alpha/Contents/MacOS/Alpha", std::nullopt},
        {"/Applications/Alpha.app/Contents/MacOS/helpers/tool", std::nullopt},
        {"/Contents/MacOS/Alpha", std::nullopt},
        {"Alpha", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(platform::enclosingAppBundle(c.executable), c.app);
    }
}

TEST(Bundle, MainOutsideAnAppIsTheExecutablesFolder) {
    // The link /proc/self/exe names the running test program, which is expected to lie outside an
    // app, so its own folder is the main bundle.
    EXPECT_EQ(Bundle::main().path(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
