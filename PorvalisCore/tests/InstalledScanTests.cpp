#include "PorvalisCore/Installed/InstalledScan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldPlaces.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using porvalis::AppControl;
using porvalis::CodeCheck;
using porvalis::InstalledCopy;
using porvalis::InstalledScan;
using Copies = std::vector<InstalledCopy>;

TEST(InstalledScan, FindsEachCopyOnceInTheOrderOfDiscovery) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", links = dir.path() / "Links";
    const auto elsewhere = dir.path() / "Elsewhere";
    support::writeSampleApp(applications / "Foo.app", "com.example.foo", "1.2", "12");
    support::writeSampleApp(applications / "Bar.app", "com.example.bar", "", "");
    support::writeSampleApp(applications / "Other.app", "com.example.other");
    support::writeSampleApp(applications / "Shout.APP", "com.example.foo", "0.9", "9");
    support::writeSampleApp(elsewhere / "Liar.app", "com.example.baz");
    support::writeSampleApp(elsewhere / "Foo.app", "com.example.foo", "1.1", "11");
    fs::create_directories(links);
    fs::create_directory_symlink(applications / "Foo.app", links / "FooLink.app");

    std::vector<std::pair<std::string, fs::path>> asked;
    std::vector<fs::path> oursAsked;
    const InstalledScan scan{{dir.path() / "Missing", links, applications},
                             [&](const std::string& id) -> std::vector<fs::path> {
                                 if (id != "com.example.foo") return {};
                                 return {applications / "Foo.app", applications / "Shout.APP",
                                         elsewhere / "Liar.app", elsewhere / "Gone.app",
                                         elsewhere / "Foo.app"};
                             },
                             [&](const std::string& id, const fs::path& bundle) {
                                 asked.emplace_back(id, bundle);
                                 return bundle == links / "FooLink.app";
                             },
                             [&](const fs::path& bundle, const std::string&) {
                                 oursAsked.push_back(bundle);
                                 return true;
                             }};

    const auto found = scan.scan({"com.example.foo", "com.example.bar", "com.example.none"});

    // The link, listed first, stands for the app it leads to; the running test gets it as found.
    const std::map<std::string, Copies> expected{
        {"com.example.foo",
         {{applications / "Foo.app", "1.2", "12", true},
          {applications / "Shout.APP", "0.9", "9", false},
          {elsewhere / "Foo.app", "1.1", "11", false}}},
        {"com.example.bar", {{applications / "Bar.app", "", "", false}}},
    };
    EXPECT_EQ(found, expected);
    const decltype(asked) expectedAsks{{"com.example.bar", applications / "Bar.app"},
                                       {"com.example.foo", links / "FooLink.app"},
                                       {"com.example.foo", applications / "Shout.APP"},
                                       {"com.example.foo", elsewhere / "Foo.app"}};
    EXPECT_EQ(asked, expectedAsks);
    // Only the copy outside the roots is asked whether it is ours.
    EXPECT_EQ(oursAsked, std::vector<fs::path>{elsewhere / "Foo.app"});
}

// A copy that lies directly in a root counts as before; one elsewhere, however it was found,
// counts only when it is ours, and the test gets it with its links resolved and the identifier
// its Info.plist claims.
TEST(InstalledScan, CopiesOutsideTheRootsCountOnlyWhenTheyAreOurs) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", downloads = dir.path() / "Downloads",
               desktop = dir.path() / "Desktop";
    const std::string id = "com.example.foo";
    support::writeSampleApp(applications / "Foo.app", id, "1.0", "1");
    support::writeSampleApp(applications / "Tools" / "Foo.app", id, "8.0", "8");
    support::writeSampleApp(downloads / "Foo.app", id, "9.9", "99");
    support::writeSampleApp(desktop / "Real.app", id, "1.1", "2");
    fs::create_directory_symlink(applications, dir.path() / "Link");
    fs::create_directory_symlink(desktop / "Real.app", downloads / "Alias.app");

    std::vector<fs::path> asked;
    const InstalledScan scan{{applications},
                             [&](const std::string&) -> std::vector<fs::path> {
                                 return {dir.path() / "Link" / "Foo.app", applications / "Tools" / "Foo.app",
                                         downloads / "Foo.app", downloads / "Alias.app"};
                             },
                             [](const std::string&, const fs::path&) { return false; },
                             [&](const fs::path& bundle, const std::string& claimed) {
                                 EXPECT_EQ(claimed, id);
                                 asked.push_back(bundle);
                                 return bundle.parent_path() == desktop;
                             }};

    EXPECT_EQ(scan.scan({id}),
              (std::map<std::string, Copies>{{id,
                                              {{applications / "Foo.app", "1.0", "1", false},
                                               {desktop / "Real.app", "1.1", "2", false}}}}));
    EXPECT_EQ(asked, (std::vector<fs::path>{applications / "Tools" / "Foo.app", downloads / "Foo.app",
                                            desktop / "Real.app"}));
}

// A root or a copy that does not answer (a link into a network mount that hangs) hides only
// itself, and a later scan joins each read that still hangs instead of starting another.
TEST(InstalledScan, APlaceThatDoesNotAnswerHidesOnlyItself) {
    support::TempDir dir;
    const auto share = dir.path() / "Share", applications = dir.path() / "Applications",
               downloads = dir.path() / "Downloads";
    const std::string id = "com.example.foo";
    support::writeSampleApp(share / "Foo.app", id, "3.0", "3");
    support::writeSampleApp(applications / "Foo.app", id, "1.0", "1");
    support::writeSampleApp(applications / "Held.app", id, "2.0", "2");
    support::writeSampleApp(downloads / "Foo.app", id, "1.1", "11");
    support::writeSampleApp(downloads / "Late.app", id, "1.2", "12");
    const std::set<fs::path> held{share, applications / "Held.app", downloads / "Late.app"};
    support::HeldPlaces places(held);
    // Wide enough for a read that answers, on a loaded machine under a sanitizer: each held read
    // costs the first scan this much.
    const InstalledScan scan{{share, applications},
                             [&](const std::string&) -> std::vector<fs::path> {
                                 return {downloads / "Late.app", downloads / "Foo.app"};
                             },
                             [](const std::string&, const fs::path&) { return false; },
                             [](const fs::path&, const std::string&) { return true; },
                             platform::PlaceReader(places.access(), std::chrono::seconds(1))};

    const std::map<std::string, Copies> answered{
        {id, {{applications / "Foo.app", "1.0", "1", false}, {downloads / "Foo.app", "1.1", "11", false}}}};
    EXPECT_EQ(scan.scan({id}), answered);
    EXPECT_EQ(scan.scan({id}), answered);
    for (const auto& place : held) {
        SCOPED_TRACE(place);
        EXPECT_EQ(places.started(place), 1) << "the second scan joined the read that hangs";
    }

    places.release();
    const std::map<std::string, Copies> all{{id,
                                             {{share / "Foo.app", "3.0", "3", false},
                                              {applications / "Foo.app", "1.0", "1", false},
                                              {applications / "Held.app", "2.0", "2", false},
                                              {downloads / "Late.app", "1.2", "12", false},
                                              {downloads / "Foo.app", "1.1", "11", false}}}};
    EXPECT_TRUE(support::eventually([&] { return scan.scan({id}) == all; }));
}

// An Applications folder that an administrator made writable by all is where anyone's bundle
// lands, as Downloads is: its copies count only when they are ours.
TEST(InstalledScan, ARootOthersCanChangeAsksOfItsCopiesToo) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications";
    const std::string id = "com.example.foo";
    support::writeSampleApp(applications / "Foo.app", id, "1.0", "1");
    std::vector<fs::path> asked;
    const InstalledScan scan{{applications},
                             [](const std::string&) { return std::vector<fs::path>{}; },
                             [](const std::string&, const fs::path&) { return false; },
                             [&](const fs::path& bundle, const std::string&) {
                                 asked.push_back(bundle);
                                 return false;
                             }};
    EXPECT_EQ(scan.scan({id}).size(), 1u);
    EXPECT_TRUE(asked.empty());

    fs::permissions(applications, fs::perms::others_write, fs::perm_options::add);
    EXPECT_TRUE(scan.scan({id}).empty());
    EXPECT_EQ(asked, std::vector<fs::path>{applications / "Foo.app"});
}

// What the app assembles for a scan: the workspace's look-up in the home folder's Applications,
// one folder down, the running test of the instances started from a copy, and the maker's seal
// for a copy outside the roots.
TEST(InstalledScan, TheWorkspaceLookUpTheRunningInstancesAndTheSeal) {
    support::TempDir dir;
    support::ScopedEnv env{{"HOME", dir.path().string()}};
    const support::TestSigning signing(dir.path() / "ca", std::string(CodeCheck::team));
    signing.install();
    const std::string id = "com.example.scan.live." + std::to_string(::getpid());
    const auto nested = dir.path() / "Applications" / "Tools" / "Live.app";
    support::writeSampleApp(nested, id, "2.0", "20");
    platform::sealBundle(nested, id, {}, signing.developerID());
    support::writeSampleApp(dir.path() / "Applications" / "Other" / "Live.app", id, "3.0", "30");
    support::LaunchedApp launched(nested);

    const InstalledScan scan{{}, InstalledScan::workspaceLookup(), AppControl::running, CodeCheck::holdsSeal};
    EXPECT_EQ(scan.scan({id}), (std::map<std::string, Copies>{{id, {{nested, "2.0", "20", true}}}}));
}

}  // namespace
