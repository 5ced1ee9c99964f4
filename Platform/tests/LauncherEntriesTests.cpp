#include "Platform/Desktop/LauncherEntries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace LauncherEntries = platform::LauncherEntries;
using Values = std::map<std::string, std::string>;

class LauncherEntriesTest : public ::testing::Test {
protected:
    // `name`.app in `folder` under the test's folder, whose Info.plist says `id` and `displayName`
    // and whose executable writes the path it was started as to `ran`.
    fs::path app(const fs::path& folder, const std::string& name, const std::string& id,
                 const std::string& displayName = "Sample") const {
        const auto bundle = dir_.path() / "apps" / folder / (name + ".app");
        fs::create_directories(bundle / "Contents" / "MacOS");
        platform::PropertyList::Dictionary info{{"CFBundleIdentifier", {id}},
                                                {"CFBundleName", {displayName}},
                                                {"CFBundleExecutable", {std::string("Sample")}}};
        std::ofstream(bundle / "Contents" / "Info.plist") << platform::PropertyList{info}.toXml();
        const auto executable = bundle / "Contents" / "MacOS" / "Sample";
        std::ofstream(executable) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << ran().string() << ".part' && mv '"
                                  << ran().string() << ".part' '" << ran().string() << "'\n";
        fs::permissions(executable, fs::perms::owner_all);
        return bundle;
    }
    fs::path folder() const { return dir_.path() / "applications"; }
    fs::path entry(const std::string& id) const { return folder() / (id + ".desktop"); }
    fs::path ran() const { return dir_.path() / "ran.txt"; }

    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static Values values(const fs::path& file) {
        std::ifstream in(file);
        return platform::DesktopEntry::values(in);
    }
    static ino_t inode(const fs::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    void writeForeign(const std::string& id, const std::string& text) const {
        fs::create_directories(folder());
        std::ofstream(entry(id)) << text;
    }

    support::TempDir dir_;
};

// Read by the desktop's own tools: desktop-file-validate accepts the entry, and gio starts the app
// from it as a launcher does. Whatever the name and path hold, the entry has its own keys only, a
// one-line name, and starts exactly the app's executable.
TEST_F(LauncherEntriesTest, TheDesktopValidatesTheEntryAndStartsExactlyTheApp) {
    const struct {
        const char* name;
        const char* folder;
        const char* displayName;
        const char* shownName;
    } cases[] = {
        {"plain", "plain", "Velvik", "Velvik"},
        {"hostile name", "name",
         "Evil\nExec=/bin/false\r\n[Desktop Entry]\tx;y %f %% \"q\" 'q' $(touch /tmp/x) `id` \\",
         "Evil Exec=/bin/false  [Desktop Entry] x;y %f %% \"q\" 'q' $(touch /tmp/x) `id` \\"},
        {"spaces", "My Apps", "A", "A"},
        {"percent", "100%u %f", "A", "A"},
        {"quotes", "it's \"quoted\"", "A", "A"},
        {"shell", "$(touch x) `id` $HOME \\ ;", "A", "A"},
        {"line break", "two\nlines", "A", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ran());
        const auto bundle = app(c.folder, "Sample", "com.example.launcher", c.displayName);
        ASSERT_TRUE(LauncherEntries::keep(bundle, folder()));

        const auto file = entry("com.example.launcher");
        const auto found = values(file);
        EXPECT_EQ(found.size(), 4u) << read(file);
        EXPECT_EQ(found.count("Type") + found.count("Exec"), 2u) << read(file);
        EXPECT_EQ(found.at("Name"), c.shownName);
        EXPECT_EQ(found.at("X-Porvalis-Bundle"), bundle.string());
        EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0) << read(file);

        ASSERT_EQ(std::system(("gio launch '" + file.string() + "'").c_str()), 0) << read(file);
        // gio returns once the program is started; its output comes when it has run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(ran()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(read(ran()), (bundle / "Contents" / "MacOS" / "Sample").string());
    }
}

TEST_F(LauncherEntriesTest, FollowsTheAppAndLeavesOtherProgramsEntriesAlone) {
    const auto first = app("one", "Sample", "com.example.a", "Alpha");
    ASSERT_TRUE(LauncherEntries::keep(first, folder()));
    EXPECT_EQ(values(entry("com.example.a")).count("Icon"), 0u) << "no icon in the bundle";
    const auto written = inode(entry("com.example.a"));
    EXPECT_TRUE(LauncherEntries::keep(first, folder()));
    EXPECT_EQ(inode(entry("com.example.a")), written) << "an unchanged entry is not written again";

    // Updated in another place, with a new name and an icon.
    const auto second = app("two", "Sample", "com.example.a", "Alpha Two");
    std::ofstream(second / "Contents" / "Info.plist") << platform::PropertyList{
        platform::PropertyList::Dictionary{
            {"CFBundleIdentifier", {std::string("com.example.a")}},
            {"CFBundleName", {std::string("Alpha Two")}},
            {"CFBundleIconFile", {std::string("icon")}},
            {"CFBundleExecutable", {std::string("Sample")}}}}.toXml();
    fs::create_directories(second / "Contents" / "Resources");
    std::ofstream(second / "Contents" / "Resources" / "icon.png") << "png";
    ASSERT_TRUE(LauncherEntries::keep(second, folder()));
    const auto updated = values(entry("com.example.a"));
    EXPECT_EQ(updated.at("Name"), "Alpha Two");
    EXPECT_EQ(updated.at("Icon"), (second / "Contents" / "Resources" / "icon.png").string());
    EXPECT_EQ(updated.at("X-Porvalis-Bundle"), second.string());

    LauncherEntries::remove("com.example.a", folder());
    EXPECT_FALSE(fs::exists(entry("com.example.a")));
    EXPECT_NO_THROW(LauncherEntries::remove("com.example.a", folder())) << "already gone";

    // Another program's entry under the same name is neither replaced nor removed; nor is a link.
    const std::string foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
    writeForeign("com.example.a", foreign);
    EXPECT_FALSE(LauncherEntries::keep(first, folder()));
    LauncherEntries::remove("com.example.a", folder());
    EXPECT_EQ(read(entry("com.example.a")), foreign);
    const auto target = dir_.path() / "target.desktop";
    std::ofstream(target) << "[Desktop Entry]\nX-Porvalis-Bundle=" << first.string() << "\n";
    fs::create_symlink(target, entry("com.example.b"));
    EXPECT_FALSE(LauncherEntries::keep(app("b", "Sample", "com.example.b"), folder()));
    LauncherEntries::remove("com.example.b", folder());
    EXPECT_TRUE(fs::is_symlink(entry("com.example.b")));

    // No entry for what is not an app, nor for an identifier that is no file name.
    EXPECT_FALSE(LauncherEntries::keep(dir_.path() / "missing.app", folder()));
    EXPECT_THROW(LauncherEntries::keep(app("evil", "Sample", "../evil"), folder()), std::system_error);
    EXPECT_FALSE(fs::exists(dir_.path() / "evil.desktop"));
}

TEST_F(LauncherEntriesTest, SweepRemovesOnlyItsOwnEntriesOfAppsThatAreGone) {
    EXPECT_NO_THROW(LauncherEntries::sweep(folder())) << "no folder yet";
    const auto kept = app("kept", "Sample", "com.example.kept");
    const auto gone = app("gone", "Sample", "com.example.gone");
    const auto changed = app("changed", "Sample", "com.example.changed");
    for (const auto& bundle : {kept, gone, changed}) ASSERT_TRUE(LauncherEntries::keep(bundle, folder()));
    fs::remove_all(gone);
    // The bundle now in that place is another app.
    fs::remove_all(changed);
    app("changed", "Sample", "com.example.other");
    const std::string foreign = "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone\n";
    writeForeign("com.example.foreign", foreign);
    std::ofstream(folder() / "notes.txt") << "[Desktop Entry]\nX-Porvalis-Bundle=/nowhere.app\n";

    LauncherEntries::sweep(folder());
    EXPECT_TRUE(fs::exists(entry("com.example.kept")));
    EXPECT_FALSE(fs::exists(entry("com.example.gone")));
    EXPECT_FALSE(fs::exists(entry("com.example.changed")));
    EXPECT_EQ(read(entry("com.example.foreign")), foreign);
    EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
}

}  // namespace
