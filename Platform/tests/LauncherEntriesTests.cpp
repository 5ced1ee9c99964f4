#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/LauncherEntries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Desktop/DesktopEntry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace LauncherEntries = platform::LauncherEntries;
using Values = std::map<std::string, std::string>;

class LauncherEntriesTest : public ::testing::Test {
protected:
    // `name`.app in `folder` under the test's folder, whose Info.plist says `id`, `displayName` and
    // `iconFile` when given, and whose executable writes the path it was started as to `ran`. The
    // entries start it through `launcher`.
    fs::path app(const fs::path& folder, const std::string& name, const std::string& id,
                 const std::string& displayName = "Sample", const std::string& iconFile = {}) const {
        const auto bundle = dir_.path() / "apps" / folder / (name + ".app");
        fs::create_directories(bundle / "Contents" / "MacOS");
        platform::PropertyList::Dictionary info{{"CFBundleIdentifier", {id}},
                                                {"CFBundleName", {displayName}},
                                                {"CFBundleExecutable", {std::string("Sample")}}};
        if (!iconFile.empty()) info.emplace("CFBundleIconFile", platform::PropertyList{iconFile});
        std::ofstream(bundle / "Contents" / "Info.plist") << platform::PropertyList{info}.toXml();
        const auto executable = bundle / "Contents" / "MacOS" / "Sample";
        std::ofstream(executable) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << ran().string() << ".part' && mv '"
                                  << ran().string() << ".part' '" << ran().string() << "'\n";
        fs::permissions(executable, fs::perms::owner_all);
        return bundle;
    }
    // The hub's launcher program in `folder` under the test's folder: writes the arguments it was
    // started with, one a line, to `ran`.
    fs::path launcher(const fs::path& folder = "hub") const {
        const auto program = dir_.path() / "hubs" / folder / "launch";
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ran().string() << ".part' && mv '"
                               << ran().string() << ".part' '" << ran().string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
    bool keep(const fs::path& bundle) const { return LauncherEntries::keep(bundle, launcher(), folder()); }
    // The entry `written` here for `bundle` as earlier versions wrote it: no digest line, no
    // TryExec, and the app's executable started itself.
    static std::string earlierForm(const std::string& written, const fs::path& bundle) {
        std::istringstream in(written.substr(0, written.find("X-Porvalis-Digest=")));
        std::string earlier;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("TryExec=")) continue;
            if (line.starts_with("Exec="))
                line = "Exec=" + platform::Autostart::execValue(bundle / "Contents" / "MacOS" / "Sample");
            earlier += line + "\n";
        }
        return earlier;
    }
    // `body` with the digest line a version that wrote it with a digest gave it as `file`.
    static std::string withDigest(const std::string& body, const fs::path& file) {
        platform::Sha256 sha;
        sha.update(file.filename().string());
        sha.update("\n");
        sha.update(body);
        return body + "X-Porvalis-Digest=" + sha.finish().hex() + "\n";
    }
    fs::path folder() const { return dir_.path() / "applications"; }
    // The sweep of the folder, the bundles its entries name opened from the disk.
    void sweep() const {
        LauncherEntries::Opened opened;
        for (const auto& app : LauncherEntries::namedApps(folder()))
            opened.emplace(app, platform::Bundle::open(app));
        LauncherEntries::sweep(opened, folder());
    }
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
    // `text` with its first `from` replaced by `to`.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << text;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    support::TempDir dir_;
};

// Read by the desktop's own tools: desktop-file-validate accepts the entry, and gio starts it as a
// launcher does. Whatever the name and the paths of the app and of the hub hold, the entry has its
// own keys only, a one-line name, and starts exactly the hub's launcher program with the app's
// identifier and bundle, never the app's executable itself; the desktop looks for that program.
TEST_F(LauncherEntriesTest, TheDesktopValidatesTheEntryAndStartsExactlyTheApp) {
    std::string accented;
    for (int i = 0; i < 70000; ++i) accented += "\u00e9";
    const struct {
        const char* name;
        const char* folder;
        std::string displayName;
        std::string shownName;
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
        // Cut as the catalog cuts names, so the entry is read back whole.
        {"long name", "long", std::string(70000, 'x'), std::string(100, 'x')},
        {"long name of two-byte characters", "accented", accented, accented.substr(0, 200)},
    };
    fs::path program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ran());
        const auto bundle = app(c.folder, "Sample", "com.example.launcher", c.displayName);
        program = launcher(c.folder);
        ASSERT_TRUE(LauncherEntries::keep(bundle, program, folder()));

        const auto file = entry("com.example.launcher");
        const auto found = values(file);
        EXPECT_EQ(found.size(), 6u) << read(file);
        EXPECT_EQ(found.count("X-Porvalis-Digest"), 1u) << read(file);
        EXPECT_EQ(found.count("Type") + found.count("Exec"), 2u) << read(file);
        EXPECT_EQ(found.at("Name"), c.shownName);
        EXPECT_EQ(found.at("TryExec"), program.string());
        EXPECT_EQ(found.at("X-Porvalis-Bundle"), bundle.string());
        EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0) << read(file);

        ASSERT_EQ(std::system(("gio launch '" + file.string() + "'").c_str()), 0) << read(file);
        // gio returns once the program is started; its output comes when it has run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(ran()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(read(ran()), "com.example.launcher\n" + bundle.string() + "\n");
    }
    // Without its program the desktop does not list the entry: gio refuses to start it.
    fs::remove(program);
    EXPECT_NE(
        std::system(("gio launch '" + entry("com.example.launcher").string() + "' 2>/dev/null").c_str()), 0);
}

TEST_F(LauncherEntriesTest, FollowsTheAppAndLeavesOtherProgramsEntriesAlone) {
    const auto first = app("one", "Sample", "com.example.a", "Alpha");
    ASSERT_TRUE(keep(first));
    EXPECT_EQ(values(entry("com.example.a")).count("Icon"), 0u) << "no icon in the bundle";
    const auto written = inode(entry("com.example.a"));
    EXPECT_TRUE(keep(first));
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
    ASSERT_TRUE(keep(second));
    const auto updated = values(entry("com.example.a"));
    EXPECT_EQ(updated.at("Name"), "Alpha Two");
    EXPECT_EQ(updated.at("Icon"), (second / "Contents" / "Resources" / "icon.png").string());
    EXPECT_EQ(updated.at("X-Porvalis-Bundle"), second.string());

    // The hub moved: the entry starts its launcher program where it is now.
    const auto moved = launcher("moved");
    ASSERT_TRUE(LauncherEntries::keep(second, moved, folder()));
    EXPECT_EQ(values(entry("com.example.a")).at("TryExec"), moved.string());

    LauncherEntries::remove("com.example.a", folder());
    EXPECT_FALSE(fs::exists(entry("com.example.a")));
    EXPECT_NO_THROW(LauncherEntries::remove("com.example.a", folder())) << "already gone";

    // Another program's entry under the same name is neither replaced nor removed; nor is a link.
    const std::string foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
    writeForeign("com.example.a", foreign);
    EXPECT_FALSE(keep(first));
    LauncherEntries::remove("com.example.a", folder());
    EXPECT_EQ(read(entry("com.example.a")), foreign);
    const auto target = dir_.path() / "target.desktop";
    std::ofstream(target) << "[Desktop Entry]\nX-Porvalis-Bundle=" << first.string() << "\n";
    fs::create_symlink(target, entry("com.example.b"));
    EXPECT_FALSE(keep(app("b", "Sample", "com.example.b")));
    LauncherEntries::remove("com.example.b", folder());
    EXPECT_TRUE(fs::is_symlink(entry("com.example.b")));

    // No entry for what is not an app, nor for an identifier that is no file name.
    EXPECT_FALSE(keep(dir_.path() / "missing.app"));
    EXPECT_THROW(keep(app("evil", "Sample", "../evil")), std::system_error);
    EXPECT_FALSE(fs::exists(dir_.path() / "evil.desktop"));
}

// A menu editor hides or renames an app by rewriting its entry, keeping the keys it does not know
// or dropping them; a text editor may change anything. Whatever the change, the entry is the
// user's from then on: kept through updates of the app, and left when the app goes.
TEST_F(LauncherEntriesTest, AnEntryTheUserChangedIsLeftAsTheUserMadeIt) {
    using Change = std::function<std::string(const std::string&)>;
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"hidden, unknown keys kept",
         [](const std::string& t) {
             return replaced(t, "Type=Application\n", "Type=Application\nNoDisplay=true\n");
         }},
        {"renamed, unknown keys dropped",
         [](const std::string& t) {
             return replaced(t.substr(0, t.find("X-Porvalis")), "=Alpha\n", "=My Alpha\n");
         }},
        {"renamed, unknown keys kept",
         [](const std::string& t) { return replaced(t, "=Alpha\n", "=My Alpha\n"); }},
        {"its digest moved up",
         [](const std::string& t) {
             const auto digest = t.substr(t.find("X-Porvalis-Digest="));
             return replaced(t.substr(0, t.size() - digest.size()), "Type=", digest + "Type=");
         }},
        {"a blank line added", [](const std::string& t) { return replaced(t, "]\n", "]\n\n"); }},
        {"a line added at the end", [](const std::string& t) { return t + "Terminal=false\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = "com.example.edited";
        const auto bundle = app("edited", "Sample", id, "Alpha");
        ASSERT_TRUE(keep(bundle));
        const auto edited = c.change(read(entry(id)));
        std::ofstream(entry(id), std::ios::trunc) << edited;

        // Updated with a new name: the user's entry stays as it is.
        app("edited", "Sample", id, "Alpha Two");
        EXPECT_FALSE(keep(bundle));
        EXPECT_EQ(read(entry(id)), edited);
        LauncherEntries::remove(id, folder());
        fs::remove_all(bundle);
        sweep();
        EXPECT_EQ(read(entry(id)), edited);
        fs::remove(entry(id));
    }
}

// Earlier versions started the app's executable itself, without or with the digest line: an entry
// still exactly as such a version wrote it is ours and is written again as now, so the desktop's
// menu starts the app through the launcher program; one changed since is the user's.
TEST_F(LauncherEntriesTest, AnEntryOfAnEarlierVersionIsWrittenAgainUnlessChanged) {
    const auto id = "com.example.earlier";
    const auto bundle = app("earlier", "Sample", id, "Alpha");
    ASSERT_TRUE(keep(bundle));
    const auto written = read(entry(id));
    const auto earlier = earlierForm(written, bundle);
    ASSERT_EQ(values(entry(id)).size(), 6u);
    for (const auto& before : {earlier, withDigest(earlier, entry(id))}) {
        SCOPED_TRACE(before);
        std::ofstream(entry(id), std::ios::trunc) << before;
        EXPECT_TRUE(keep(bundle));
        EXPECT_EQ(read(entry(id)), written);
    }

    const auto hidden = replaced(earlier, "Type=Application\n", "Type=Application\nNoDisplay=true\n");
    std::ofstream(entry(id), std::ios::trunc) << hidden;
    EXPECT_FALSE(keep(bundle));
    EXPECT_EQ(read(entry(id)), hidden);
    // Written under an older name of the app, it is left while the app is there.
    const auto older = replaced(earlier, "Name=Alpha\n", "Name=Alpha Old\n");
    std::ofstream(entry(id), std::ios::trunc) << older;
    EXPECT_FALSE(keep(bundle));
    EXPECT_EQ(read(entry(id)), older);
}

// An earlier version's entry (no digest line) of an app removed while the hub was not running goes
// as the hub's own do, by the app's removal and by the sweep, whatever its path holds; one the user
// changed stays, and so does a copy under another name while the app is there.
TEST_F(LauncherEntriesTest, AnEntryOfAnEarlierVersionGoesWithItsApp) {
    using Change = std::function<std::string(const std::string&)>;
    const Change asWritten = [](const std::string& t) { return t; };
    const struct {
        const char* name;
        const char* folder;
        std::string iconFile;
        Change change;
        bool goes;
    } cases[] = {
        {"as written", "plain", {}, asWritten, true},
        {"with its icon", "icon", "icon", asWritten, true},
        {"a path of quotes, percents and shell words", "100%u \"q\" $(id) `x` \\", {}, asWritten, true},
        {"hidden by the user",
         "hidden",
         {},
         [](const std::string& t) {
             return replaced(t, "Type=Application\n", "Type=Application\nNoDisplay=true\n");
         },
         false},
        {"started by the user with an argument",
         "argument",
         {},
         [](const std::string& t) { return replaced(t, "Sample\"\n", "Sample\" --safe\n"); },
         false},
        {"another program made it start",
         "program",
         {},
         [](const std::string& t) { return replaced(t, "Exec=", "Exec=/usr/bin/true #"); },
         false},
        {"an icon of the user's", "usericon", "icon",
         [](const std::string& t) { return replaced(t, "Icon=", "Icon=/usr/share/icons/mine.png\nX-Was="); },
         false},
        {"a line added at the end",
         "end",
         {},
         [](const std::string& t) { return t + "Terminal=false\n"; },
         false},
    };
    for (const auto& c : cases) {
        for (const bool swept : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swept ? ", swept" : ", removed"));
            const auto id = "com.example.earlier";
            const auto bundle = app(c.folder, "Sample", id, "Alpha", c.iconFile);
            if (!c.iconFile.empty()) {
                fs::create_directories(bundle / "Contents" / "Resources");
                std::ofstream(bundle / "Contents" / "Resources" / "icon.png") << "png";
            }
            ASSERT_TRUE(keep(bundle));
            const auto earlier = c.change(earlierForm(read(entry(id)), bundle));
            std::ofstream(entry(id), std::ios::trunc) << earlier;
            std::ofstream(folder() / "my-alpha.desktop") << earlier;

            sweep();
            EXPECT_EQ(read(folder() / "my-alpha.desktop"), earlier) << "a copy while its app is there";
            EXPECT_EQ(read(entry(id)), earlier) << "its app is there";
            fs::remove_all(bundle);
            if (swept) {
                sweep();
            } else {
                LauncherEntries::remove(id, folder());
            }
            EXPECT_EQ(fs::exists(entry(id)), !c.goes);
            if (!c.goes) {
                EXPECT_EQ(read(entry(id)), earlier);
            }
            fs::remove(entry(id));
            fs::remove(folder() / "my-alpha.desktop");
        }
    }
}

// A copy of an entry, as the user makes one to change it, is the user's: under its own name, or
// under the name of another app's entry.
TEST_F(LauncherEntriesTest, CopiesOfAnEntryAreTheUsers) {
    const auto alpha = app("alpha", "Sample", "com.example.alpha");
    const auto beta = app("beta", "Sample", "com.example.beta");
    ASSERT_TRUE(keep(alpha));
    const auto text = read(entry("com.example.alpha"));
    std::ofstream(folder() / "my-alpha.desktop") << text;
    std::ofstream(entry("com.example.beta")) << text;

    EXPECT_FALSE(keep(beta));
    EXPECT_EQ(read(entry("com.example.beta")), text);
    fs::remove_all(alpha);
    fs::remove_all(beta);
    LauncherEntries::remove("com.example.beta", folder());
    sweep();
    EXPECT_FALSE(fs::exists(entry("com.example.alpha")));
    EXPECT_EQ(read(folder() / "my-alpha.desktop"), text);
    EXPECT_EQ(read(entry("com.example.beta")), text);
}

// Some apps get no entry, and one written earlier goes: where the desktop could not start the app
// or read the entry back, and where the entry would hide the system's entry of the same name.
TEST_F(LauncherEntriesTest, AnAppTheDesktopCouldNotShowRightHasNoEntry) {
    const auto system = dir_.path() / "system";
    support::ScopedEnv env{{"XDG_DATA_DIRS", system.string() + ":" + dir_.path().string()}};
    // One character of 40,000 marks: cut at 100 characters, it still fills more than 64 KiB.
    std::string oneCharacter = "e";
    for (int i = 0; i < 40000; ++i) oneCharacter += "\u0301";
    const struct {
        const char* name;
        const char* folder;
        std::string displayName;
        bool systemEntry;
        const char* hub = "hub";
    } cases[] = {
        {"bundle path not UTF-8", "caf\xe9", "Sample", false},
        {"launcher path not UTF-8", "plain", "Sample", false, "caf\xe9"},
        {"shadows a system entry", "shadow", "Sample", true},
        {"entry larger than is read back", "huge", oneCharacter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = "com.example.none";
        ASSERT_TRUE(keep(app("earlier", "Sample", id)))
            << "the user's data folder among the system's hides nothing";
        if (c.systemEntry) {
            fs::create_directories(system / "applications");
            std::ofstream(system / "applications" / (std::string(id) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=System\nExec=system\n";
        }
        EXPECT_FALSE(
            LauncherEntries::keep(app(c.folder, "Sample", id, c.displayName), launcher(c.hub), folder()));
        EXPECT_FALSE(fs::exists(entry(id)));
        fs::remove_all(system);
    }
}

// The desktop reads the icon the entry names: only a picture inside the bundle is named.
TEST_F(LauncherEntriesTest, NamesOnlyAnIconInsideTheBundle) {
    const auto outside = dir_.path() / "outside.png";
    std::ofstream(outside) << "png";
    const struct {
        const char* name;
        std::function<void(const fs::path& resources)> make;
        bool named;
    } cases[] = {
        {"a file", [](const fs::path& r) { std::ofstream(r / "icon.png") << "png"; }, true},
        {"a link inside",
         [](const fs::path& r) {
             std::ofstream(r / "real.png") << "png";
             fs::create_symlink("real.png", r / "icon.png");
         },
         true},
        {"a link out", [&](const fs::path& r) { fs::create_symlink(outside, r / "icon.png"); }, false},
        {"a link out through the folder",
         [&](const fs::path& r) {
             fs::remove(r);
             fs::create_directory_symlink(dir_.path(), r);
             fs::rename(outside, dir_.path() / "icon.png");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bundle = app(c.name, "Sample", "com.example.icon", "Sample", "icon");
        const auto resources = bundle / "Contents" / "Resources";
        fs::create_directories(resources);
        c.make(resources);
        ASSERT_TRUE(keep(bundle));
        const auto found = values(entry("com.example.icon"));
        EXPECT_EQ(found.count("Icon"), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_EQ(found.at("Icon"), (resources / "icon.png").string());
        }
    }
}

TEST_F(LauncherEntriesTest, SweepRemovesOnlyItsOwnEntriesOfAppsThatAreGone) {
    EXPECT_NO_THROW(sweep()) << "no folder yet";
    const auto kept = app("kept", "Sample", "com.example.kept");
    // A name longer than an entry read back is cut, so its entry is found as one written here.
    const auto gone = app("gone", "Sample", "com.example.gone", std::string(70000, 'x'));
    const auto changed = app("changed", "Sample", "com.example.changed");
    for (const auto& bundle : {kept, gone, changed}) ASSERT_TRUE(keep(bundle));
    fs::remove_all(gone);
    // The bundle now in that place is another app.
    fs::remove_all(changed);
    app("changed", "Sample", "com.example.other");
    const std::string foreign = "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone\n";
    writeForeign("com.example.foreign", foreign);
    std::ofstream(folder() / "notes.txt") << "[Desktop Entry]\nX-Porvalis-Bundle=/nowhere.app\n";
    writeForeign("com.example.marked", "[Desktop Entry]\nX-Porvalis-Bundle=/nowhere.app\n");

    sweep();
    EXPECT_TRUE(fs::exists(entry("com.example.kept")));
    EXPECT_FALSE(fs::exists(entry("com.example.gone")));
    EXPECT_FALSE(fs::exists(entry("com.example.changed")));
    EXPECT_EQ(read(entry("com.example.foreign")), foreign);
    EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
    EXPECT_TRUE(fs::exists(entry("com.example.marked"))) << "marked, but not as written here";
}

}  // namespace
