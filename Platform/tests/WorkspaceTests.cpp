#include "Platform/Workspace/Workspace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>

#include "tests/support/Eventually.h"
#include "tests/support/HeldPlaces.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::RunningApplication;
using platform::Workspace;

TEST(Workspace, LooksUpAppsInRootsAndOneFolderBelowInNameOrder) {
    support::TempDir dir;
    const auto system = dir.path() / "system", user = dir.path() / "user";
    const std::string id = "com.example.sample";
    support::writeSampleApp(system / "Zed.app", id);
    support::writeSampleApp(system / "Alpha.app", id);
    support::writeSampleApp(system / "Tools" / "Inner.app", id);
    support::writeSampleApp(system / "Other.app", "com.example.other");
    support::writeSampleApp(system / "Shouty.APP", id);
    support::writeSampleApp(system / "Tools" / "Deep" / "TooDeep.app", id);
    support::writeSampleApp(user / "Mine.app", id);
    fs::create_directories(dir.path() / "system" / "Broken.app");

    const auto found = Workspace::applications({{system, dir.path() / "missing", user}, {}}).urlsFor(id);
    const std::vector<fs::path> expected{system / "Alpha.app", system / "Tools" / "Inner.app",
                                         system / "Zed.app", user / "Mine.app"};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(Workspace::applications({{system, user}, {}}).urlsFor("com.example.unknown").empty());
}

// A copy that was downloaded and never moved is known too: the top level of the user's Downloads
// and Desktop, where user-dirs.dirs puts them, after the Applications folders.
TEST(Workspace, LooksAlsoAtTheTopOfTheUsersDownloadsAndDesktop) {
    support::TempDir dir;
    const auto home = dir.path() / "home", config = dir.path() / "config";
    support::ScopedEnv env{{"HOME", home.string()}, {"XDG_CONFIG_HOME", config.string()}};
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
    const std::string id = "com.example.workspace.loose." + std::to_string(::getpid());
    support::writeSampleApp(home / "Fetched" / "Foo.app", id);
    support::writeSampleApp(home / "Fetched" / "Foo 2" / "Foo.app", id);
    support::writeSampleApp(home / "Fetched" / "Other.app", "com.example.other");
    support::writeSampleApp(home / "Desktop" / "Foo.app", id);
    support::writeSampleApp(home / "Downloads" / "Foo.app", id);
    support::writeSampleApp(home / "Applications" / "Foo.app", id);

    const auto places = Workspace::applicationPlaces();
    EXPECT_EQ(places.roots, (std::vector<fs::path>{"/Applications", home / "Applications"}));
    EXPECT_EQ(places.folders, (std::vector<fs::path>{home / "Fetched", home / "Desktop"}));
    EXPECT_EQ(Workspace::applications().urlsFor(id),
              (std::vector<fs::path>{home / "Applications" / "Foo.app", home / "Fetched" / "Foo.app",
                                     home / "Desktop" / "Foo.app"}));

    // A folder that is also another place is searched once.
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Applications\"\n"
                                             << "XDG_DESKTOP_DIR=\"$HOME\"\n";
    EXPECT_EQ(Workspace::applicationPlaces().folders, std::vector<fs::path>{home});
}

// One look-up serves every identifier: each place is listed, and each app's Info.plist read, once
// for all. Of the user's folders only the apps are kept; an app whose Info.plist is a FIFO, or a
// link to one (a tar makes either), is passed over at once rather than waited on for good.
TEST(Workspace, OneLookUpKnowsTheAppsOfEveryIdentifier) {
    support::TempDir dir;
    const auto system = dir.path() / "system", downloads = dir.path() / "Downloads";
    support::writeSampleApp(system / "Alpha.app", "com.example.alpha");
    support::writeSampleApp(system / "Tools" / "Beta.app", "com.example.beta");
    support::writeSampleApp(downloads / "Beta.app", "com.example.beta");
    support::writeSampleApp(downloads / "Zed.app", "com.example.alpha");
    for (int i = 0; i < 200; ++i) std::ofstream(downloads / ("file" + std::to_string(i) + ".txt")) << i;
    const auto fifo = downloads / "Fifo.app" / "Contents" / "Info.plist";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(downloads / "Linked.app" / "Contents");
    fs::create_symlink(fifo, downloads / "Linked.app" / "Contents" / "Info.plist");

    const auto known = Workspace::applications({{system}, {downloads}});
    const decltype(known.bundles) expected{{system / "Alpha.app", "com.example.alpha"},
                                           {system / "Tools" / "Beta.app", "com.example.beta"},
                                           {downloads / "Beta.app", "com.example.beta"},
                                           {downloads / "Zed.app", "com.example.alpha"}};
    EXPECT_EQ(known.bundles, expected);
    EXPECT_EQ(known.urlsFor("com.example.alpha"),
              (std::vector<fs::path>{system / "Alpha.app", downloads / "Zed.app"}));
    EXPECT_TRUE(known.urlsFor("com.example.unknown").empty());
}

// A place that does not answer (a link into a network mount that hangs) hides only itself: a
// root, a folder in a root, an app in a root or in the user's folders. A later look-up joins each
// read that still hangs instead of starting another, and waits no longer; once they answer, a
// look-up finds their apps again.
TEST(Workspace, APlaceThatDoesNotAnswerHidesOnlyItself) {
    support::TempDir dir;
    const auto share = dir.path() / "Share", system = dir.path() / "system",
               downloads = dir.path() / "Downloads";
    support::writeSampleApp(share / "Shared.app", "com.example.shared");
    support::writeSampleApp(system / "Alpha.app", "com.example.alpha");
    support::writeSampleApp(system / "Held.app", "com.example.held");
    support::writeSampleApp(system / "Mounted" / "Inner.app", "com.example.inner");
    support::writeSampleApp(system / "Tools" / "Beta.app", "com.example.beta");
    support::writeSampleApp(downloads / "Beta.app", "com.example.beta");
    support::writeSampleApp(downloads / "Late.app", "com.example.late");
    const std::set<fs::path> held{share, system / "Held.app", system / "Mounted", downloads / "Late.app"};
    support::HeldPlaces places(held);
    // Wide enough for a read that answers, on a loaded machine under a sanitizer: each held read
    // costs the first look-up this much.
    const platform::PlaceReader reader(places.access(), std::chrono::seconds(1));
    const Workspace::Places where{{share, system}, {downloads}};

    const decltype(Workspace::Applications::bundles) answered{
        {system / "Alpha.app", "com.example.alpha"},
        {system / "Tools" / "Beta.app", "com.example.beta"},
        {downloads / "Beta.app", "com.example.beta"}};
    EXPECT_EQ(Workspace::applications(where, reader).bundles, answered);
    EXPECT_EQ(Workspace::applications(where, reader).bundles, answered);
    for (const auto& place : held) {
        SCOPED_TRACE(place);
        EXPECT_EQ(places.started(place), 1) << "the second look-up joined the read that hangs";
    }
    EXPECT_EQ(places.started(system / "Alpha.app"), 2);

    places.release();
    const decltype(answered) all{{share / "Shared.app", "com.example.shared"},
                                 {system / "Alpha.app", "com.example.alpha"},
                                 {system / "Held.app", "com.example.held"},
                                 {system / "Mounted" / "Inner.app", "com.example.inner"},
                                 {system / "Tools" / "Beta.app", "com.example.beta"},
                                 {downloads / "Beta.app", "com.example.beta"},
                                 {downloads / "Late.app", "com.example.late"}};
    EXPECT_TRUE(support::eventually([&] { return Workspace::applications(where, reader).bundles == all; }));
}

TEST(Workspace, OpensOnceFindsTheInstanceAndTerminatesIt) {
    support::TempDir dir;
    const std::string id = "com.example.workspace.open." + std::to_string(::getpid());
    const auto app = dir.path() / "Apps" / "Sample.app";
    support::writeSampleApp(app, id);
    fs::create_directory_symlink(dir.path() / "Apps", dir.path() / "Link");

    // Through a link, the instance reports the bundle it really runs from.
    support::LaunchedApp launched(dir.path() / "Link" / "Sample.app");
    EXPECT_EQ(launched.instance().bundleURL(), app);

    // A second open finds it running and starts nothing; this sample has neither a bus name nor a
    // window to bring forward, so the open fails.
    EXPECT_THROW(Workspace::open(app), std::system_error);

    const auto running = RunningApplication::withBundleIdentifier(id);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].processIdentifier(), launched.instance().processIdentifier());
    EXPECT_EQ(running[0].bundleURL(), app);
    EXPECT_FALSE(running[0].isTerminated());

    EXPECT_TRUE(running[0].terminate());
    EXPECT_TRUE(launched.ends(5));
    EXPECT_TRUE(running[0].isTerminated());
    EXPECT_TRUE(RunningApplication::withBundleIdentifier(id).empty());
    // The process is gone: its id is never signalled again.
    EXPECT_FALSE(running[0].terminate());
}

TEST(Workspace, ListsEveryRunningAppWithItsIdentifier) {
    support::TempDir dir;
    const auto suffix = std::to_string(::getpid());
    const std::string first = "com.example.workspace.first." + suffix,
                      second = "com.example.workspace.second." + suffix;
    support::writeSampleApp(dir.path() / "First.app", first);
    support::writeSampleApp(dir.path() / "Second.app", second);
    const auto ours = [&] {
        std::vector<std::pair<std::string, fs::path>> found;
        for (const auto& app : RunningApplication::all()) {
            if (app.bundleIdentifier() == first || app.bundleIdentifier() == second)
                found.emplace_back(app.bundleIdentifier(), app.bundleURL());
        }
        return found;
    };

    support::LaunchedApp one(dir.path() / "First.app");
    support::LaunchedApp two(dir.path() / "Second.app");
    const std::vector<std::pair<std::string, fs::path>> both{{first, dir.path() / "First.app"},
                                                             {second, dir.path() / "Second.app"}};
    EXPECT_EQ(ours(), both);

    EXPECT_TRUE(one.instance().terminate());
    ASSERT_TRUE(one.ends(5));
    EXPECT_EQ(ours(), (std::vector<std::pair<std::string, fs::path>>{both[1]}));
}

TEST(Workspace, AnAppThatIgnoresTerminateKeepsRunning) {
    support::TempDir dir;
    const std::string id = "com.example.workspace.stubborn." + std::to_string(::getpid());
    support::writeSampleApp(dir.path() / "Stubborn.app", id, "1.0", "1", support::ignoresTerminate);
    support::LaunchedApp launched(dir.path() / "Stubborn.app");

    EXPECT_TRUE(launched.instance().terminate());
    EXPECT_FALSE(launched.ends(0.3));
    EXPECT_EQ(RunningApplication::withBundleIdentifier(id).size(), 1u);
}

TEST(Workspace, OpeningABundleWithoutAnExecutableFails) {
    support::TempDir dir;
    const auto app = dir.path() / "Hollow.app";
    support::writeSampleApp(app, "com.example.hollow");
    fs::remove(app / "Contents" / "MacOS" / "Sample");
    EXPECT_THROW(Workspace::open(app), std::system_error);
    EXPECT_THROW(Workspace::open(dir.path() / "Missing.app"), std::system_error);
}

// A name of dots alone would start a folder of the bundle; it is refused before anything starts.
TEST(Workspace, OpeningABundleWhoseExecutableNameIsDotsFails) {
    support::TempDir dir;
    for (const std::string name : {".", ".."}) {
        SCOPED_TRACE(name);
        const auto app = dir.path() / "Dots.app";
        support::writeSampleApp(app, "com.example.dots");
        std::ofstream(app / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example.dots</string>"
               "<key>CFBundleExecutable</key><string>"
            << name << "</string></dict></plist>\n";
        try {
            Workspace::open(app);
            ADD_FAILURE() << "opened";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::executable_format_error) << error.what();
        }
    }
}

}  // namespace
