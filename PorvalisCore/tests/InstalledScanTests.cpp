#include "PorvalisCore/Installed/InstalledScan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/SampleApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using porvalis::InstalledCopy;
using porvalis::InstalledScan;
using Copies = std::vector<InstalledCopy>;

TEST(InstalledScan, FindsEachCopyOnceInTheOrderOfDiscovery) {
    support::TempDir dir;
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
}

// The live value: the workspace's look-up in the home folder's Applications, one folder down,
// and the running test of the instances started from a copy.
TEST(InstalledScan, LiveValueUsesTheWorkspaceAndTheRunningInstances) {
    support::TempDir dir;
    support::ScopedEnv env{{"HOME", dir.path().string()}};
    const std::string id = "com.example.scan.live." + std::to_string(::getpid());
    const auto nested = dir.path() / "Applications" / "Tools" / "Live.app";
    support::writeSampleApp(nested, id, "2.0", "20");
    support::LaunchedApp launched(nested);

    EXPECT_EQ(InstalledScan::live({}).scan({id}),
              (std::map<std::string, Copies>{{id, {{nested, "2.0", "20", true}}}}));
    EXPECT_EQ(InstalledScan::live({}, dir.path() / "Applications" / "Tools").scan({id}).size(), 1u);
    EXPECT_TRUE(InstalledScan::live({}, dir.path() / "Applications" / "Elsewhere").scan({id}).empty());
}

}  // namespace
