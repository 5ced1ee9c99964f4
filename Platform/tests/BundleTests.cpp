#include "Platform/Bundle/Bundle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using platform::Bundle;
namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string infoPlist(const std::string& identifier) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier +
           "</string><key>CFBundleVersion</key><integer>7</integer>"
           "<key>CFBundleName</key><string>Alpha</string></dict></plist>\n";
}

TEST(Bundle, ReadsInfoFromContentsOrFlat) {
    support::TempDir dir;
    put(dir.path() / "Alpha.app" / "Contents" / "Info.plist", infoPlist("com.example.alpha"));
    put(dir.path() / "Kit.bundle" / "Info.plist", infoPlist("com.example.kit"));

    const auto app = Bundle::open(dir.path() / "Alpha.app");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->path(), dir.path() / "Alpha.app");
    EXPECT_EQ(app->identifier(), "com.example.alpha");
    EXPECT_EQ(app->infoString("CFBundleName"), "Alpha");
    EXPECT_EQ(app->infoString("CFBundleVersion"), std::nullopt);  // an integer, not text
    EXPECT_EQ(*app->info().find("CFBundleVersion")->integer(), 7);
    EXPECT_EQ(app->infoString("Missing"), std::nullopt);

    const auto flat = Bundle::open(dir.path() / "Kit.bundle");
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->identifier(), "com.example.kit");
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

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
        if (c.bytes) put(folder / "Contents" / "Info.plist", *c.bytes);
        const auto bundle = Bundle::open(folder);
        ASSERT_TRUE(bundle);
        ASSERT_TRUE(bundle->info().dictionary());
        EXPECT_TRUE(bundle->info().dictionary()->empty());
        EXPECT_EQ(bundle->identifier(), std::nullopt);
    }
}

// A FIFO in the Info.plist's place, or a link to one (a tar makes either), reads as no
// information at once: a scan of the user's Downloads must not wait for a writer that never
// comes. A hang fails this test by the test's time limit.
TEST(Bundle, AnInfoThatIsNoRegularFileGivesAnEmptyOneWithoutWaiting) {
    support::TempDir dir;
    const auto fifo = dir.path() / "Fifo.app" / "Contents" / "Info.plist";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto linked = dir.path() / "Linked.app" / "Contents" / "Info.plist";
    fs::create_directories(linked.parent_path());
    fs::create_symlink(fifo, linked);
    for (const auto* name : {"Fifo.app", "Linked.app"}) {
        SCOPED_TRACE(name);
        const auto bundle = Bundle::open(dir.path() / name);
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->identifier(), std::nullopt);
    }
}

TEST(Bundle, OpensOnlyFolders) {
    support::TempDir dir;
    put(dir.path() / "file.app", "x");
    EXPECT_FALSE(Bundle::open(dir.path() / "file.app"));
    EXPECT_FALSE(Bundle::open(dir.path() / "absent.app"));
}

TEST(Bundle, FindsResourcesInContentsResourcesOrFlat) {
    support::TempDir dir;
    const auto app = dir.path() / "Hub.app";
    put(app / "Contents" / "Resources" / "catalog.json", "{}");
    fs::create_directories(app / "Contents" / "Resources" / "Kit_Kit.bundle");
    put(app / "stray.json", "{}");
    const auto flat = dir.path() / "Kit_Kit.bundle";
    put(flat / "texts.json", "{}");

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
    EXPECT_EQ(Bundle::main().path(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
