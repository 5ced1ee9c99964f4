#include "PorvalisCore/Installed/InstalledScan.h"

#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Files/HeldFolder.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldPlaces.h"
#include "tests/support/HungMount.h"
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
using Trust = InstalledCopy::Trust;

}  // namespace

namespace porvalis {
// Readable failures: where each copy lies, what it is and why it counts.
void PrintTo(const InstalledCopy& copy, std::ostream* out) {
    *out << copy.url << ' ' << copy.version << '/' << copy.build << (copy.running ? " running" : "")
         << " trust " << static_cast<int>(copy.trust) << " root " << copy.root << " found at " << copy.foundAt
         << (copy.answers ? "" : " not answering");
}
}  // namespace porvalis

namespace {

// The copy as the scan gives one it met through `link`.
InstalledCopy through(InstalledCopy copy, const fs::path& link) {
    copy.foundAt = link;
    return copy;
}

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
         {through({applications / "Foo.app", "1.2", "12", true, Trust::lasting, applications},
                  links / "FooLink.app"),
          {applications / "Shout.APP", "0.9", "9", false, Trust::lasting, applications},
          {elsewhere / "Foo.app", "1.1", "11", false, Trust::seal}}},
        {"com.example.bar", {{applications / "Bar.app", "", "", false, Trust::lasting, applications}}},
    };
    EXPECT_EQ(found, expected);
    const decltype(asked) expectedAsks{{"com.example.bar", applications / "Bar.app"},
                                       {"com.example.foo", links / "FooLink.app"},
                                       {"com.example.foo", applications / "Shout.APP"},
                                       {"com.example.foo", elsewhere / "Foo.app"}};
    EXPECT_EQ(asked, expectedAsks);
    // Every copy is asked whether it is ours, once, with its links resolved.
    EXPECT_EQ(oursAsked, (std::vector<fs::path>{applications / "Bar.app", applications / "Foo.app",
                                                applications / "Shout.APP", elsewhere / "Foo.app"}));
}

// A bundle in a root whose Info.plist cannot be read (a FIFO, which a plain read would wait on for
// good) names no app and counts for none, but is told, below the resolved root, as it holds its name
// there; one the look-up names elsewhere is not, as it holds no name an install takes.
TEST(InstalledScan, ABundleInARootThatCannotBeReadIsToldAtOnce) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", link = dir.path() / "Link";
    const auto elsewhere = dir.path() / "Elsewhere" / "Foo.app";
    support::writeSampleApp(applications / "Bar.app", "com.example.bar");
    for (const auto& bundle : {applications / "Foo.app", elsewhere}) {
        support::writeSampleApp(bundle, "com.example.foo");
        fs::remove(bundle / "Contents" / "Info.plist");
        ASSERT_EQ(::mkfifo((bundle / "Contents" / "Info.plist").c_str(), 0600), 0);
    }
    fs::create_directory_symlink(applications, link);

    std::vector<fs::path> unreadable;
    InstalledScan scan{{link},
                       [&](const std::string&) { return std::vector<fs::path>{elsewhere}; },
                       [](const std::string&, const fs::path&) { return false; },
                       [](const fs::path&, const std::string&) { return true; }};
    scan.unreadable = [&](const fs::path& bundle) { unreadable.push_back(bundle); };

    const auto found = scan.scan({"com.example.foo", "com.example.bar"});

    const auto resolved = fs::canonical(applications);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found.count("com.example.bar"), 1u);
    EXPECT_EQ(
        found.at("com.example.bar"),
        (Copies{through({resolved / "Bar.app", "1.0", "1", false, Trust::lasting, link}, link / "Bar.app")}));
    EXPECT_EQ(unreadable, std::vector<fs::path>{resolved / "Foo.app"});
}

// A copy counts only when it is ours, and the test gets it with its links resolved and the
// identifier its Info.plist claims. One that lies directly in a root then counts by its place, one
// elsewhere, however it was found, by its seal; one in a root that is not ours is told, as the hub
// refuses it.
TEST(InstalledScan, CopiesCountOnlyWhenTheyAreOurs) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", downloads = dir.path() / "Downloads",
               desktop = dir.path() / "Desktop";
    const std::string id = "com.example.foo";
    support::writeSampleApp(applications / "Foo.app", id, "1.0", "1");
    support::writeSampleApp(applications / "Changed.app", id, "1.0", "1");
    support::writeSampleApp(applications / "Tools" / "Foo.app", id, "8.0", "8");
    support::writeSampleApp(downloads / "Foo.app", id, "9.9", "99");
    support::writeSampleApp(desktop / "Real.app", id, "1.1", "2");
    fs::create_directory_symlink(applications, dir.path() / "Link");
    fs::create_directory_symlink(desktop / "Real.app", downloads / "Alias.app");

    std::vector<fs::path> asked;
    std::vector<std::pair<std::string, fs::path>> broken;
    InstalledScan scan{{applications},
                       [&](const std::string&) -> std::vector<fs::path> {
                           return {dir.path() / "Link" / "Foo.app", applications / "Tools" / "Foo.app",
                                   downloads / "Foo.app", downloads / "Alias.app"};
                       },
                       [](const std::string&, const fs::path&) { return false; },
                       [&](const fs::path& bundle, const std::string& claimed) {
                           EXPECT_EQ(claimed, id);
                           asked.push_back(bundle);
                           return bundle == applications / "Foo.app" || bundle.parent_path() == desktop;
                       }};
    scan.sealBroken = [&](const std::string& claimed, const fs::path& bundle) {
        broken.emplace_back(claimed, bundle);
    };

    EXPECT_EQ(
        scan.scan({id}),
        (std::map<std::string, Copies>{
            {id,
             {{applications / "Foo.app", "1.0", "1", false, Trust::lasting, applications},
              through({desktop / "Real.app", "1.1", "2", false, Trust::seal}, downloads / "Alias.app")}}}));
    EXPECT_EQ(asked, (std::vector<fs::path>{applications / "Changed.app", applications / "Foo.app",
                                            applications / "Tools" / "Foo.app", downloads / "Foo.app",
                                            desktop / "Real.app"}));
    EXPECT_EQ(broken, (std::vector<std::pair<std::string, fs::path>>{{id, applications / "Changed.app"}}));
}

// A root or a copy that does not answer (a link into a network mount that hangs) hides only
// itself, and a later scan joins each read that still hangs instead of starting another.
TEST(InstalledScan, APlaceThatDoesNotAnswerHidesOnlyItself) {
    // Below a sticky folder anyone may write, as the temporary folder is, whatever TMPDIR names.
    const support::TempDir sticky(support::ownFolder());
    fs::permissions(sticky.path(), fs::perms::all | fs::perms::sticky_bit);
    const support::TempDir dir(sticky.path());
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

    // Below the sticky folder: trusted now, named by nothing that starts later.
    const std::map<std::string, Copies> answered{
        {id,
         {{applications / "Foo.app", "1.0", "1", false, Trust::place, applications},
          {downloads / "Foo.app", "1.1", "11", false, Trust::seal}}}};
    EXPECT_EQ(scan.scan({id}), answered);
    EXPECT_EQ(scan.scan({id}), answered);
    for (const auto& place : held) {
        SCOPED_TRACE(place);
        EXPECT_EQ(places.started(place), 1) << "the second scan joined the read that hangs";
    }

    places.release();
    const std::map<std::string, Copies> all{
        {id,
         {{share / "Foo.app", "3.0", "3", false, Trust::place, share},
          {applications / "Foo.app", "1.0", "1", false, Trust::place, applications},
          {applications / "Held.app", "2.0", "2", false, Trust::place, applications},
          {downloads / "Late.app", "1.2", "12", false, Trust::seal},
          {downloads / "Foo.app", "1.1", "11", false, Trust::seal}}}};
    EXPECT_TRUE(support::eventually([&] { return scan.scan({id}) == all; }));
}

// A root that does not answer is not a place where its apps are gone: the copies the last scan
// found directly in it stay as they were, while a root that answers says what it holds now.
TEST(InstalledScan, ARootThatDoesNotAnswerKeepsWhatTheLastScanFoundInIt) {
    support::TempDir dir(support::ownFolder());
    const auto share = dir.path() / "Share", applications = dir.path() / "Applications";
    support::writeSampleApp(share / "Foo.app", "com.example.foo", "2.0", "2");
    support::writeSampleApp(applications / "Bar.app", "com.example.bar", "1.0", "1");
    support::HeldPlaces places({share});
    InstalledScan scan{{share, applications},
                       [](const std::string&) { return std::vector<fs::path>{}; },
                       [](const std::string&, const fs::path&) { return false; },
                       [](const fs::path&, const std::string&) { return true; },
                       platform::PlaceReader(places.access(), std::chrono::seconds(1))};
    auto knownFoo = InstalledCopy{share / "Foo.app", "1.0", "1", true, InstalledCopy::Trust::lasting, share};
    auto keptFoo = knownFoo;
    keptFoo.answers = false;
    auto goneBar = InstalledCopy{applications / "Gone.app",     "0.9",       "0", false,
                                 InstalledCopy::Trust::lasting, applications};
    auto foundBar = InstalledCopy{applications / "Bar.app",      "1.0",       "1", false,
                                  InstalledCopy::Trust::lasting, applications};
    scan.known = {{"com.example.foo", {knownFoo}}, {"com.example.bar", {goneBar}}};

    EXPECT_EQ(scan.scan({"com.example.foo", "com.example.bar"}),
              (InstalledScan::Copies{{"com.example.foo", {keptFoo}}, {"com.example.bar", {foundBar}}}));
}

// A bundle that does not answer hides itself, not its folder: a copy the folder's listing shows is
// gone is not kept. One the look-up found is judged within the bound too. What the last scan found
// in a bundle that did not answer is kept, not answering, and a later scan joins the read that still
// hangs.
TEST(InstalledScan, ABundleThatDoesNotAnswerHidesOnlyItself) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", downloads = dir.path() / "Downloads";
    const std::string foo = "com.example.foo", bar = "com.example.bar", baz = "com.example.baz";
    support::writeSampleApp(applications / "Foo.app", foo, "1.0", "1");
    support::writeSampleApp(applications / "Held.app", bar, "2.0", "2");
    support::writeSampleApp(downloads / "Baz.app", baz, "3.0", "3");
    support::HeldPlaces places({applications / "Held.app"});
    // The look-up's bundle answers its read but not its judgement, as one whose folders above lead
    // into a mount that hangs.
    auto access = places.access();
    std::promise<void> release;
    const auto released = release.get_future().share();
    const auto judged = std::make_shared<std::atomic<int>>(0);
    access.judge = [judge = access.judge, released, judged,
                    held = downloads / "Baz.app"](const fs::path& bundle) {
        if (bundle == held) {
            ++*judged;
            released.wait_for(std::chrono::seconds(20));
        }
        return judge(bundle);
    };
    InstalledScan scan{{applications},
                       [&](const std::string& id) {
                           return id == baz ? std::vector<fs::path>{downloads / "Baz.app"}
                                            : std::vector<fs::path>{};
                       },
                       [](const std::string&, const fs::path&) { return false; },
                       [](const fs::path&, const std::string&) { return true; },
                       platform::PlaceReader(access, std::chrono::seconds(1))};
    const InstalledCopy foundFoo{applications / "Foo.app", "1.0", "1", false, Trust::lasting, applications};
    const InstalledCopy held{applications / "Held.app", "2.0", "2", false, Trust::lasting, applications};
    const InstalledCopy gone{applications / "Gone.app", "1.0", "1", false, Trust::lasting, applications};
    const InstalledCopy late{downloads / "Baz.app", "3.0", "3", false, Trust::seal};
    scan.known = {{foo, {foundFoo}}, {bar, {held, gone}}, {baz, {late}}};
    const auto silent = [](InstalledCopy copy) {
        copy.answers = false;
        return copy;
    };
    const InstalledScan::Copies expected{{foo, {foundFoo}}, {bar, {silent(held)}}, {baz, {silent(late)}}};
    EXPECT_EQ(scan.scan({foo, bar, baz}), expected);
    EXPECT_EQ(scan.scan({foo, bar, baz}), expected);
    EXPECT_EQ(*judged, 1) << "the second scan joined the judgement that hangs";
    release.set_value();
}

// Copies met through links into a mount whose server then goes away (a hung NFS or sshfs mount)
// are kept, not answering, under the names the last scan gave them; and the scan that meets them
// all waits for them together, not one bound after another.
TEST(InstalledScan, CopiesBehindLinksIntoAMountThatStopsAnsweringAreKeptAfterOneWait) {
    support::TempDir dir(support::ownFolder());
    const auto share = dir.path() / "Share", applications = dir.path() / "Applications";
    std::vector<std::string> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back("com.example.app" + std::to_string(i));
        support::writeSampleApp(share / ("App" + std::to_string(i) + ".app"), ids.back(), "1.0", "1");
    }
    support::HungMount mount({.mirror = share});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    fs::create_directories(applications);
    for (const auto& app : fs::directory_iterator(share))
        fs::create_directory_symlink(mount.path() / app.path().filename(),
                                     applications / app.path().filename());
    const std::chrono::seconds bound(1);
    InstalledScan scan{{applications},
                       [](const std::string&) { return std::vector<fs::path>{}; },
                       [](const std::string&, const fs::path&) { return false; },
                       [](const fs::path&, const std::string&) { return true; },
                       platform::PlaceReader(platform::PlaceReader::disk(), bound)};
    scan.known = scan.scan(ids);
    ASSERT_EQ(scan.known.size(), ids.size());
    EXPECT_EQ(scan.known.at(ids[0]),
              Copies{through({mount.path() / "App0.app", "1.0", "1", false, Trust::seal},
                             applications / "App0.app")});

    mount.hang();
    const auto started = std::chrono::steady_clock::now();
    const auto kept = scan.scan(ids);
    // Wide: twelve reads one after another would take twelve bounds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 6 * bound);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        auto silent = scan.known.at(id);
        silent.front().answers = false;
        EXPECT_EQ(kept.at(id), silent);
    }
}

// The user's Downloads, which the system's look-up lists, does not answer: the look-up names none of
// its copies, and the copies the last scan found there are kept, not answering, rather than gone.
TEST(InstalledScan, DownloadsCopiesAreKeptWhileAHungDownloadsHoldsTheLookUp) {
    support::TempDir dir(support::ownFolder());
    const auto applications = dir.path() / "Applications", downloads = dir.path() / "Downloads";
    const std::string id = "com.example.foo";
    support::writeSampleApp(downloads / "Foo.app", id, "1.1", "11");
    fs::create_directories(applications);
    support::HeldPlaces places({downloads});
    const platform::PlaceReader reader(places.access(), std::chrono::milliseconds(200));
    ASSERT_TRUE(reader.list(downloads).empty()) << "the look-up's listing, held";
    InstalledScan scan{{applications},
                       [](const std::string&) { return std::vector<fs::path>{}; },
                       [](const std::string&, const fs::path&) { return false; },
                       [](const fs::path&, const std::string&) { return true; },
                       reader};
    InstalledCopy found{downloads / "Foo.app", "1.1", "11", false, Trust::seal};
    scan.known = {{id, {found}}};
    found.answers = false;
    EXPECT_EQ(scan.scan({id}), (InstalledScan::Copies{{id, {found}}}));
}

// A folder of thousands of items on a mount that holds every look at them (a hung network share):
// its items are read a few at a time, so the scan holds a bounded number of threads, not one per
// item, and ends in about one wait.
TEST(InstalledScan, AFolderOfThousandsThatDoesNotAnswerHoldsABoundedNumberOfThreads) {
    std::vector<std::string> names;
    // Many times the layer's caps, yet few enough that the mount's root lists them within the bound
    // under a sanitizer on two busy cores (5,000 did not, one run in three).
    for (int i = 0; i < 1000; ++i) names.push_back("App" + std::to_string(i) + ".app");
    support::HungMount mount({.listed = names});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    const auto threads = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
        }
        return 0;
    };
    const auto before = threads();
    // The live bound: the mount's root lists its thousands of names within it also on a loaded
    // machine, so that the items are read at all.
    const auto bound = platform::PlaceReader::liveWait;
    const InstalledScan scan{{mount.path()},
                             [](const std::string&) { return std::vector<fs::path>{}; },
                             [](const std::string&, const fs::path&) { return false; },
                             [](const fs::path&, const std::string&) { return true; },
                             platform::PlaceReader(platform::PlaceReader::disk(), bound)};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(scan.scan({"com.example.app0"}).empty());
    // Wide: a loaded machine under a sanitizer (two busy cores took just over five bounds). A wait for
    // each turn of a few items would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20 * bound);
    EXPECT_LE(threads() - before, 16) << "threads held by the scan";
    // The server tells what it holds once it reads the request, which a loaded machine may delay.
    EXPECT_TRUE(support::eventually([&] { return !mount.held().empty(); }));
}

// The seal's memo holds only for copies no other user can change (SealedCopies): it is asked of a
// copy only once the whole bundle is judged.
TEST(InstalledScan, TheSealIsAskedOnlyOfACopyNoOtherUserCanChange) {
    support::TempDir dir(support::ownFolder());
    const auto downloads = dir.path() / "Downloads";
    const std::string id = "com.example.foo";
    support::writeSampleApp(downloads / "Shared.app", id, "1.0", "1");
    fs::permissions(downloads / "Shared.app" / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                    fs::perm_options::add);
    support::writeSampleApp(downloads / "Own.app", id, "1.0", "1");
    std::vector<fs::path> asked;
    const InstalledScan scan{
        {},
        [&](const std::string&) {
            return std::vector<fs::path>{downloads / "Shared.app", downloads / "Own.app"};
        },
        [](const std::string&, const fs::path&) { return false; },
        [&](const fs::path& bundle, const std::string&) {
            asked.push_back(bundle);
            return true;
        }};
    EXPECT_EQ(scan.scan({id}),
              (InstalledScan::Copies{{id, {{downloads / "Own.app", "1.0", "1", false, Trust::seal}}}}));
    EXPECT_EQ(asked, std::vector<fs::path>{downloads / "Own.app"});
}

// An Applications folder that an administrator made writable by all is where anyone's bundle
// lands, and anyone could change what lies in it: none of its copies count, however sealed.
TEST(InstalledScan, ARootOthersCanChangeCountsNoneOfItsCopies) {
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
                                 return true;
                             }};
    EXPECT_EQ(scan.scan({id}).size(), 1u);
    EXPECT_EQ(asked, std::vector<fs::path>{applications / "Foo.app"});

    asked.clear();
    fs::permissions(applications, fs::perms::others_write, fs::perm_options::add);
    EXPECT_TRUE(scan.scan({id}).empty());
    EXPECT_TRUE(asked.empty()) << "judged before its seal is asked";
}

// What the app assembles for a scan: the workspace's look-up in the home folder's Applications,
// one folder down, the running test of the instances started from a copy, and the maker's seal
// for a copy outside the roots.
TEST(InstalledScan, TheWorkspaceLookUpTheRunningInstancesAndTheSeal) {
    support::TempDir dir(support::ownFolder());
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
    EXPECT_EQ(scan.scan({id}),
              (std::map<std::string, Copies>{{id, {{nested, "2.0", "20", true, Trust::seal}}}}));
}

// Sets the access ACL of `path` from its text form; false where the file system keeps none.
bool setAcl(const fs::path& path, const char* text) {
    const std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&::acl_free)> acl(::acl_from_text(text),
                                                                                   &::acl_free);
    return acl && ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl.get()) == 0;
}

// Whether a copy counts, and why, follows who can change it: its bundle, anything in it, and every
// folder above it, in an Applications folder as anywhere else. A sticky folder guards the user's
// own folder in it now, but not from being made again later, so what lies below it counts without
// being named by anything that starts later; a sticky Applications folder anyone may write is not
// one to trust as a place, so its copies count by their seal.
TEST(InstalledScan, WhoCanChangeACopyDecidesWhetherAndWhyItCounts) {
    const bool root = ::geteuid() == 0;
    const std::string id = "com.example.foo";
    const auto owner = fs::perms::owner_all;
    const auto shared = fs::perms::all;
    const struct {
        const char* name;
        // Makes the layout below `base`; answers the root and the copy.
        std::function<std::pair<fs::path, fs::path>(const fs::path& base)> make;
        std::optional<Trust> trust;
        bool needsRoot = false;
    } cases[] = {
        {"the user's own Applications folder",
         [](const fs::path& base) {
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         Trust::lasting},
        {"below a folder of the user's own in a sticky folder",
         [&](const fs::path& base) {
             fs::create_directories(base / "tmp" / "mine");
             fs::permissions(base / "tmp", shared | fs::perms::sticky_bit);
             return std::pair(base / "tmp" / "mine", base / "tmp" / "mine" / "Foo.app");
         },
         Trust::place},
        {"an Applications folder anyone may write",
         [&](const fs::path& base) {
             fs::create_directories(base / "Applications");
             fs::permissions(base / "Applications", shared);
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         std::nullopt},
        {"an Applications folder anyone may write, sticky",
         [&](const fs::path& base) {
             fs::create_directories(base / "Applications");
             fs::permissions(base / "Applications", shared | fs::perms::sticky_bit);
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         Trust::seal},
        {"a program anyone may write",
         [&](const fs::path& base) {
             support::writeSampleApp(base / "Applications" / "Foo.app", id);
             fs::permissions(base / "Applications" / "Foo.app" / "Contents" / "MacOS" / "Sample",
                             fs::perms::others_write, fs::perm_options::add);
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         std::nullopt},
        {"the user's own copy in Downloads",
         [](const fs::path& base) {
             return std::pair(base / "Applications", base / "Downloads" / "Foo.app");
         },
         Trust::seal},
        {"a Downloads folder anyone may write",
         [&](const fs::path& base) {
             fs::create_directories(base / "Downloads");
             fs::permissions(base / "Downloads", shared);
             return std::pair(base / "Applications", base / "Downloads" / "Foo.app");
         },
         std::nullopt},
        {"a program anyone may write, in the user's own Downloads",
         [&](const fs::path& base) {
             support::writeSampleApp(base / "Downloads" / "Foo.app", id);
             fs::permissions(base / "Downloads" / "Foo.app" / "Contents" / "MacOS" / "Sample",
                             fs::perms::others_write, fs::perm_options::add);
             return std::pair(base / "Applications", base / "Downloads" / "Foo.app");
         },
         std::nullopt},
        {"a copy another user owns in the Applications folder",
         [&](const fs::path& base) {
             support::writeSampleApp(base / "Applications" / "Foo.app", id);
             EXPECT_EQ(::chown((base / "Applications" / "Foo.app").c_str(), 65534, 65534), 0);
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         std::nullopt, true},
        {"a program another user's group may write",
         [&](const fs::path& base) {
             const auto program = base / "Applications" / "Foo.app" / "Contents" / "MacOS" / "Sample";
             support::writeSampleApp(base / "Applications" / "Foo.app", id);
             EXPECT_EQ(::chown(program.c_str(), static_cast<uid_t>(-1), 1), 0);
             fs::permissions(program, fs::perms::group_write, fs::perm_options::add);
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         std::nullopt, true},
        {"an ACL that lets another user write the Applications folder",
         [&](const fs::path& base) {
             fs::create_directories(base / "Applications");
             if (!setAcl(base / "Applications", "u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x"))
                 return std::pair(fs::path(), fs::path());
             return std::pair(base / "Applications", base / "Applications" / "Foo.app");
         },
         std::nullopt, true},
    };
    support::TempDir dir(support::ownFolder());
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::cout << "skipped without root: " << c.name << '\n';
            continue;
        }
        const auto base = dir.path() / std::to_string(index++);
        fs::create_directories(base);
        fs::permissions(base, owner);
        const auto [rootFolder, app] = c.make(base);
        if (app.empty()) {
            std::cout << "skipped where the file system keeps no ACLs: " << c.name << '\n';
            continue;
        }
        if (!fs::exists(app)) support::writeSampleApp(app, id, "1.0", "7");
        const InstalledScan scan{{rootFolder},
                                 [&app = app](const std::string&) { return std::vector<fs::path>{app}; },
                                 [](const std::string&, const fs::path&) { return false; },
                                 [](const fs::path&, const std::string&) { return true; }};
        const auto found = scan.scan({id});
        if (!c.trust) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found.at(id).size(), 1u);
        const auto& copy = found.at(id).front();
        EXPECT_EQ(copy.trust, *c.trust);
        EXPECT_EQ(copy.root, *c.trust == Trust::seal ? fs::path() : rootFolder);
    }
}

}  // namespace

namespace {

// Every entry under `tree`, the tree itself included, handed to another account.
void handToAnotherAccount(const fs::path& tree) {
    constexpr uid_t nobody = 65534;
    EXPECT_EQ(::lchown(tree.c_str(), nobody, nobody), 0) << tree;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        EXPECT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
}

// What a judgement gives for the memory of refused copies is the folder it walked. Another account
// that owns a folder the look-up lists swaps what it put there, once the judgement holds it and
// before the walk: a judgement never names the user's copy as one others can change, nor passes the
// other account's, and the user's copy still counts.
TEST(InstalledScan, AJudgementNamesOnlyTheFolderItWalked) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another account needs root";
    const std::string id = "com.example.foo";
    const struct {
        const char* name;
        // The other account's entry `Foo.app` in its folder, and the swap.
        std::function<void(const fs::path& theirs, const fs::path& mine)> make;
        std::function<void(const fs::path& theirs, const fs::path& mine)> swap;
    } cases[] = {
        {"its bundle swapped for a link to the user's copy",
         [&](const fs::path& theirs, const fs::path&) { support::writeSampleApp(theirs, id, "2.0", "2"); },
         [](const fs::path& theirs, const fs::path& mine) {
             fs::rename(theirs, theirs.parent_path() / "Away.app");
             fs::create_directory_symlink(mine, theirs);
         }},
        {"a link to the user's copy swapped for its bundle",
         [](const fs::path& theirs, const fs::path& mine) { fs::create_directory_symlink(mine, theirs); },
         [&](const fs::path& theirs, const fs::path&) {
             fs::remove(theirs);
             support::writeSampleApp(theirs, id, "2.0", "2");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir(support::ownFolder());
        const auto applications = dir.path() / "Applications";
        const auto mine = applications / "Foo.app";
        const auto theirs = dir.path() / "Shared" / "Foo.app";
        support::writeSampleApp(mine, id, "1.0", "1");
        fs::create_directories(theirs.parent_path());
        c.make(theirs, mine);
        handToAnotherAccount(theirs.parent_path());
        const auto own = platform::HeldFolder::open(mine)->identity();

        std::atomic<bool> swapped{false};
        const auto swapOnce = [&](const fs::path& bundle) {
            if (bundle != theirs || swapped.exchange(true)) return;
            c.swap(theirs, mine);
            handToAnotherAccount(theirs.parent_path());
        };
        std::vector<platform::PlaceReader::Judgement> judged;
        const InstalledScan scan{
            {applications},
            [&](const std::string&) { return std::vector<fs::path>{theirs}; },
            [](const std::string&, const fs::path&) { return false; },
            [](const fs::path&, const std::string&) { return true; },
            platform::PlaceReader(platform::PlaceReader::disk(swapOnce), std::chrono::minutes(1)),
            {},
            [&](const std::string&, const platform::PlaceReader::Judgement& judgement) {
                judged.push_back(judgement);
                return judgement.othersCanChangeNow;
            }};
        const auto found = scan.scan({id});
        EXPECT_TRUE(swapped);
        for (const auto& judgement : judged) {
            SCOPED_TRACE(judgement.resolved);
            if (judgement.folder == own) {
                EXPECT_FALSE(judgement.othersCanChangeNow);
                EXPECT_TRUE(judgement.userOrRootFolder);
            } else {
                EXPECT_TRUE(judgement.othersCanChangeNow);
            }
        }
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found.at(id).size(), 1u);
        EXPECT_EQ(found.at(id).front().url, mine);
    }
}

}  // namespace
