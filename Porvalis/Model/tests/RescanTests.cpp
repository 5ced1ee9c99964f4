#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/Desktop/LauncherEntries.h"
#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/Workspace.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/HungMount.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

using test::ids::lumen;
using test::ids::tally;

using Rescan = test::ModelTest;

TEST_F(Rescan, FailuresThatNoLongerHoldAreDropped) {
    const struct {
        const char* name;
        Failure failure;
        std::optional<std::string> failedFrom;
        std::optional<std::string> installedBuild;  // none: no copy
        bool kept;
    } cases[] = {
        {"remove failure, copy gone", Failure::remove(Remover::Failure::didNotQuit()), {}, {}, false},
        {"remove failure, copy there", Failure::remove(Remover::Failure::didNotQuit()), {}, "5", true},
        {"update failure, same build", Failure::update(), "5", "5", true},
        {"update failure, other build", Failure::update(), "5", "6", false},
        {"update failure, copy gone", Failure::update(), "5", {}, false},
        {"update failure, no build it failed from", Failure::update(), {}, {}, true},
        {"install failure", Failure::install(InstallFailure::offline()), {}, {}, true},
        {"updating elsewhere", Failure::updatingElsewhere(), "5", "6", true},
    };
    shipped = [] { return test::catalogOf({tally}); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        if (c.installedBuild) install(tally, *c.installedBuild);
        const auto model = makeModel();
        ModelAccess::setFailure(*model, tally, c.failure);
        if (c.failedFrom) ModelAccess::setFailedFrom(*model, tally, *c.failedFrom);
        model->rescan();
        settle();
        ASSERT_TRUE(model->card(tally));
        EXPECT_EQ(model->card(tally)->failure, c.kept ? std::optional(c.failure) : std::nullopt);
    }
}

// The folders, the Info.plists, the running processes and the seals are read on the background
// executor; the main thread only applies what was found. Requests made meanwhile join into one.
TEST_F(Rescan, ScansOffTheMainThreadAndJoinsTheRequestsMadeMeanwhile) {
    shipped = [] { return test::catalogOf({tally}); };
    install(tally, "7");
    const auto model = makeModel();
    std::vector<std::string> done;
    model->rescan([&] { done.push_back("first"); });
    EXPECT_EQ(runningAsked(), 0u) << "nothing is read on the main thread";
    EXPECT_EQ(background.drain(), 1u);
    EXPECT_EQ(runningAsked(), 1u);
    EXPECT_TRUE(model->copies().empty()) << "applied on the main thread only";

    model->rescan([&] { done.push_back("second"); });
    model->rescan([&] { done.push_back("third"); });
    EXPECT_EQ(background.drain(), 0u) << "one rescan at a time";
    scheduler->runPosted();
    EXPECT_EQ(model->builds().build(tally), "7");
    EXPECT_THAT(done, ElementsAre("first"));
    settle();
    EXPECT_THAT(done, ElementsAre("first", "second", "third"));
    EXPECT_EQ(runningAsked(), 2u) << "the two requests made meanwhile joined into one rescan";
}

TEST_F(Rescan, FindsCopiesBuildsAndOnlyTheOtherCopiesWorthOffering) {
    shipped = [] { return test::catalogOf({tally, lumen}); };
    const auto primary = install(tally, "7");
    const auto older = install(tally, "5", root() / "Old");
    install(tally, "5", root() / "Library");
    install(tally, "5", root() / "Unsealed", false);
    const auto running = install(tally, "5", root() / "Running");
    // Seen through a link, the copy lies inside another app's bundle.
    const auto suite = folders.work() / "Suite.app" / "Contents";
    install(tally, "5", suite);
    fs::create_directory_symlink(suite, root() / "Linked");
    system.isRunning = [&](const std::string&, const fs::path& app) { return app == running; };

    const auto model = makeModel();
    EXPECT_EQ(model->builds().build(tally), std::nullopt);
    model->rescan();
    settle();

    ASSERT_EQ(model->copies().count(tally), 1u);
    // Every copy found but the unsealed one, which lies outside the Applications folders.
    EXPECT_EQ(model->copies().at(tally).size(), 5u);
    EXPECT_EQ(system.runningListings(), 1) << "the processes are listed once for all the copies";
    EXPECT_EQ(model->copies().count(lumen), 0u);
    EXPECT_EQ(model->installedCopy(tally)->url, primary);
    EXPECT_EQ(model->builds().build(tally), "7");
    EXPECT_EQ(model->builds().build(lumen), std::nullopt);
    ASSERT_EQ(model->otherCopies().size(), 1u);
    EXPECT_EQ(model->otherCopies()[0].first, tally);
    EXPECT_EQ(model->otherCopies()[0].second.url, older);
}

TEST_F(Rescan, NarrowsTheSystemLookUpToItsFoldersAndScansOnlyTheRootWhenAsked) {
    shipped = [] { return test::catalogOf({tally}); };
    install(tally, "7");
    install(tally, "5", root() / "Old");
    setup.lookupWithin = std::vector<fs::path>{root() / "Elsewhere"};
    auto model = makeModel();
    model->rescan();
    settle();
    EXPECT_EQ(model->copies().at(tally).size(), 1u);

    setup.lookupWithin.reset();
    setup.scanFolders = {folders.work()};
    setup.onlyRoot = true;
    model = makeModel();
    model->rescan();
    settle();
    EXPECT_EQ(model->copies().at(tally).size(), 1u);
}

// The system's look-up knows a copy that was downloaded and never moved: the top level of the
// user's Downloads and Desktop folders, where the other-copy line and banner then offer it.
TEST_F(Rescan, FindsTheCopiesLeftInTheUsersDownloadsAndDesktop) {
    shipped = [] { return test::catalogOf({tally}); };
    install(tally, "7");
    const auto downloaded = install(tally, "5", folders.home() / "Downloads");
    const auto onDesktop = install(tally, "6", folders.home() / "Desktop");
    install(tally, "5", folders.home() / "Downloads" / "Unpacked");
    const auto model = makeModel();
    model->rescan();
    settle();
    std::vector<fs::path> others;
    for (const auto& [id, copy] : model->otherCopies()) others.push_back(copy.url);
    EXPECT_THAT(others, ElementsAre(platform::resolvedPath(downloaded), platform::resolvedPath(onDesktop)));
}

// A copy in Downloads or on the Desktop counts only when the maker sealed it: anyone may put a
// bundle there that claims an app's identifier and a higher build, and a system with a real
// application database opens no unsigned download. Such a stray copy is never the copy the hub
// manages or opens, and never makes the maker's own copy elsewhere one to offer for the Trash.
TEST_F(Rescan, ACopyOutsideTheApplicationsFoldersCountsOnlyWhenTheMakerSealedIt) {
    enum class Seal { none, otherTeam, maker };
    const struct {
        const char* name;
        Seal seal;
        const char* folder;  // where the stray copy lies; the maker's copy lies in the other one
        bool inRoot;         // the maker's copy in the install root too
    } cases[] = {
        {"unsigned in Downloads", Seal::none, "Downloads", false},
        {"unsigned on the Desktop", Seal::none, "Desktop", false},
        {"another team in Downloads", Seal::otherTeam, "Downloads", false},
        {"another team on the Desktop", Seal::otherTeam, "Desktop", false},
        {"the maker's in Downloads", Seal::maker, "Downloads", false},
        {"the maker's on the Desktop", Seal::maker, "Desktop", false},
        {"unsigned in Downloads, a copy in the root", Seal::none, "Downloads", true},
        {"unsigned on the Desktop, a copy in the root", Seal::none, "Desktop", true},
        {"another team in Downloads, a copy in the root", Seal::otherTeam, "Downloads", true},
        {"another team on the Desktop, a copy in the root", Seal::otherTeam, "Desktop", true},
        {"the maker's in Downloads, a copy in the root", Seal::maker, "Downloads", true},
        {"the maker's on the Desktop, a copy in the root", Seal::maker, "Desktop", true},
    };
    shipped = [] { return test::catalogOf({tally}); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto* folder : {"Downloads", "Desktop"}) fs::remove_all(folders.home() / folder);
        fs::remove_all(root());
        const std::string other = std::string_view(c.folder) == "Downloads" ? "Desktop" : "Downloads";
        const auto stray = folders.home() / c.folder / "Tally.app";
        support::writeSampleApp(stray, tally, "9.9", "99");
        if (c.seal == Seal::otherTeam) platform::sealBundle(stray, tally, {}, test::signing().otherTeam());
        if (c.seal == Seal::maker) platform::sealBundle(stray, tally, {}, test::signing().developerID());
        const auto makers = platform::resolvedPath(install(tally, "5", folders.home() / other));
        const auto rooted =
            c.inRoot ? std::optional(platform::resolvedPath(install(tally, "7"))) : std::nullopt;

        const auto model = makeModel();
        model->rescan();
        settle();
        const bool counts = c.seal == Seal::maker;
        const auto managed = rooted ? *rooted : counts ? platform::resolvedPath(stray) : makers;
        ASSERT_TRUE(model->installedCopy(tally));
        EXPECT_EQ(model->installedCopy(tally)->url, managed);
        EXPECT_EQ(model->copies().at(tally).size(), 1u + (counts ? 1 : 0) + (rooted ? 1 : 0));
        std::set<fs::path> offered, expected;
        for (const auto& [id, copy] : model->otherCopies()) offered.insert(copy.url);
        for (const auto& copy : model->copies().at(tally))
            if (copy.url != managed) expected.insert(copy.url);
        EXPECT_EQ(offered, expected);

        system.clear();
        model->open(tally);
        settle();
        EXPECT_THAT(system.recorded(), ::testing::Contains("openApp " + managed.string()));
        if (counts) continue;
        // Not opened, nor asked about by the rescan that follows the opening.
        for (const auto& line : system.recorded())
            EXPECT_EQ(line.find(platform::resolvedPath(folders.home() / c.folder).string()),
                      std::string::npos)
                << line;
    }
}

// The maker's copy outside the Applications folders counts only while its whole seal holds: a
// program changed, a file added or removed, or the maker's other app relabelled as this one with a
// higher build makes it no copy at all. Such a copy is never managed or opened, never counted
// beside the maker's genuine copy, and never makes that one an other copy to offer for the Trash.
TEST_F(Rescan, ACopyOutsideTheApplicationsFoldersCountsOnlyWhileItsWholeSealHolds) {
    const auto program = [](const fs::path& app) { return app / "Contents" / "MacOS" / "Sample"; };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
    } changes[] = {
        {"untouched", [](const fs::path&) {}},
        {"program changed",
         [&](const fs::path& app) { std::ofstream(program(app), std::ios::app) << "echo ran >/dev/null\n"; }},
        {"a file added", [](const fs::path& app) { std::ofstream(app / "Contents" / "extra.txt") << "x"; }},
        {"a file removed", [&](const fs::path& app) { fs::remove(program(app)); }},
        {"another app relabelled with a higher build",
         [&](const fs::path& app) {
             fs::remove_all(app);
             support::writeSampleApp(app, lumen, "1.0", "3");
             platform::sealBundle(app, lumen, {}, test::signing().developerID());
             support::writeSampleApp(app, tally, "9.9", "999", "#!/bin/sh\necho replaced\n");
         }},
    };
    const struct {
        const char* name;
        fs::path folder;   // where the changed copy lies
        fs::path genuine;  // where the maker's untouched copy lies
    } places[] = {
        {"in Downloads", folders.home() / "Downloads", folders.home() / "Desktop"},
        {"on the Desktop", folders.home() / "Desktop", folders.home() / "Downloads"},
        {"in a folder inside the root", root() / "Tools", folders.home() / "Downloads"},
    };
    shipped = [] { return test::catalogOf({tally, lumen}); };
    for (const auto& place : places) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(place.name) + ", " + change.name);
            for (const auto& folder : {folders.home() / "Downloads", folders.home() / "Desktop", root()})
                fs::remove_all(folder);
            const auto copy = install(tally, "9", place.folder);
            change.change(copy);
            const auto genuine = platform::resolvedPath(install(tally, "5", place.genuine));
            const auto stray = platform::resolvedPath(copy);

            const auto model = makeModel();
            model->rescan();
            settle();
            const bool counts = std::string_view(change.name) == "untouched";
            const auto managed = counts ? stray : genuine;
            ASSERT_TRUE(model->installedCopy(tally));
            EXPECT_EQ(model->installedCopy(tally)->url, managed);
            EXPECT_EQ(model->copies().at(tally).size(), counts ? 2u : 1u);
            EXPECT_EQ(model->copies().count(lumen), 0u);
            std::vector<fs::path> offered;
            for (const auto& [id, other] : model->otherCopies()) offered.push_back(other.url);
            EXPECT_EQ(offered, counts ? std::vector<fs::path>{genuine} : std::vector<fs::path>{});

            system.clear();
            model->open(tally);
            settle();
            EXPECT_THAT(system.recorded(), ::testing::Contains("openApp " + managed.string()));
            if (counts) continue;
            for (const auto& line : system.recorded())
                EXPECT_EQ(line.find(stray.string()), std::string::npos) << line;
        }
    }
}

// A copy that counted is checked again right before it opens, as anyone may have changed it since
// the rescan found it: changed, it is not run, the window says why, and the rescan that follows
// counts it no more. Unchanged, it opens without being hashed again.
TEST_F(Rescan, OpenChecksACopyOutsideTheApplicationsFoldersAgainBeforeItRuns) {
    shipped = [] { return test::catalogOf({tally}); };
    const auto copy = platform::resolvedPath(install(tally, "9", folders.home() / "Downloads"));
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(model->installedCopy(tally)->url, copy);

    system.clear();
    model->open(tally);
    EXPECT_TRUE(system.recorded().empty()) << "the seal is checked off the main thread first";
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Contains("openApp " + copy.string()));

    std::ofstream(copy / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo ran >/dev/null\n";
    system.clear();
    model->open(tally);
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
    EXPECT_THAT(system.recorded(),
                ::testing::Contains("refuseOpen Porvalis didn't open tally: the copy in your "
                                    "Downloads folder was changed after its maker signed it, so "
                                    "it may not be safe. Move that copy to the Trash and "
                                    "install the app again."));
    EXPECT_FALSE(model->installedCopy(tally));

    // A copy taken away since the rescan that found it is not there to be checked: the window
    // says so rather than that it was changed.
    const auto moved = platform::resolvedPath(install(tally, "9", folders.home() / "Desktop"));
    model->rescan();
    settle();
    ASSERT_EQ(model->installedCopy(tally)->url, moved);
    fs::remove_all(moved);
    system.clear();
    model->open(tally);
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
    EXPECT_THAT(system.recorded(), ::testing::Contains("refuseOpen Porvalis didn't open tally: the copy in "
                                                       "your Desktop folder isn't there anymore."));
}

// Open checks the seal of every copy, whatever trust the scan gave it, through the checks the scan
// already made: a copy unchanged since the scan hashed it is walked, not hashed again, and a copy
// whose program changed since is refused, in an install root too.
TEST_F(Rescan, OpenChecksTheSealOfEveryCopyThroughTheScansChecks) {
    using Trust = InstalledCopy::Trust;
    shipped = [] { return test::catalogOf({tally}); };
    const auto app = platform::resolvedPath(install(tally, "7"));
    const auto downloaded = platform::resolvedPath(install(tally, "7", folders.home() / "Downloads"));
    const struct {
        const char* name;
        Trust trust;
        fs::path copy;
    } cases[] = {
        {"lasting", Trust::lasting, app},
        {"place", Trust::place, app},
        {"seal, in the root", Trust::seal, app},
        {"seal, in Downloads", Trust::seal, downloaded},
    };
    int checks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seals = std::make_shared<SealedCopies>(
            [&](const fs::path& bundle, const std::string& id) {
                ++checks;
                return CodeCheck::holdsSeal(bundle, id);
            },
            &CodeCheck::signsAs);
        const auto model = makeModel();
        model->rescan();
        settle();
        // The scan hashed both copies.
        checks = 0;
        for (int opening = 0; opening < 2; ++opening) {
            ModelAccess::setCopies(*model, {{tally, {{c.copy, "1.0", "7", false, c.trust}}}});
            system.clear();
            model->open(tally);
            EXPECT_TRUE(system.recorded().empty()) << "every copy waits for its check off the main thread";
            settle();
            EXPECT_THAT(system.recorded(), ::testing::Contains("openApp " + c.copy.string()));
        }
        EXPECT_EQ(checks, 0);
    }

    std::ofstream(app / "Contents" / "MacOS" / "Sample", std::ios::app) << "echo ran >/dev/null\n";
    const auto model = makeModel();
    settle();
    ModelAccess::setCopies(*model, {{tally, {{app, "1.0", "7", false, Trust::lasting}}}});
    system.clear();
    model->open(tally);
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
    EXPECT_THAT(system.recorded(), ::testing::Contains(::testing::StartsWith("refuseOpen ")));
}

// The system's look-up lists its places once for all the catalog's apps, not once per app.
TEST_F(Rescan, ListsEachPlaceOfTheLookUpOncePerScan) {
    shipped = [] { return test::catalogOf({tally, lumen, "com.quellmark.kestrin.third"}); };
    install(tally, "1", folders.home() / "Downloads");
    const auto model = makeModel();
    settle();
    const auto places = platform::Workspace::applicationPlaces();
    for (const int scans : {1, 2}) {
        SCOPED_TRACE(scans);
        system.clear();
        for (int i = 0; i < scans; ++i) {
            model->rescan();
            settle();
        }
        std::map<fs::path, int> expected;
        for (const auto& place : places.roots) expected[place] = scans;
        for (const auto& place : places.folders) expected[place] = scans;
        EXPECT_EQ(system.listed(), expected);
    }
}

// A set-up with its own install root (the demo's) scans that root alone, and its look-up keeps
// what lies in the folder that holds the root: that home's Downloads counts, a Desktop folder
// elsewhere does not.
TEST_F(Rescan, AnOwnInstallRootFindsOtherCopiesInItsHomeOnly) {
    shipped = [] { return test::catalogOf({tally}); };
    kestrin::OwnerConfig config(platform::PropertyList::Dictionary{});
    config.info = {{"KSInstallRoot", root().string()}};
    setup = PorvalisModel::Setup::make(config, context->folders().app, InstallRoot::system(),
                                       InstallRoot::user(), [](const fs::path&) { return true; });
    std::ofstream(folders.config() / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (folders.work() / "Desktop").string() << "\"\n";
    install(tally, "7");
    const auto downloaded = install(tally, "5", folders.home() / "Downloads");
    install(tally, "6", folders.work() / "Desktop");
    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_EQ(model->otherCopies().size(), 1u);
    EXPECT_EQ(model->otherCopies()[0].second.url, platform::resolvedPath(downloaded));
}

// The desktop's launcher lists the apps installed in the Applications folders, as the system's
// registry does: each rescan keeps an entry for an app's managed copy there, and removes the
// entries of apps that went, also of those that went while the hub was not running.
TEST_F(Rescan, KeepsALauncherEntryForEachInstalledApp) {
    const std::string gone = "com.quellmark.kestrin.gone";
    shipped = [] { return test::catalogOf({tally, lumen}); };
    const auto entries = folders.data() / "applications";
    const auto launcher = setup.helpers / "launch";
    const auto entry = [&](const std::string& id) -> std::optional<std::map<std::string, std::string>> {
        std::ifstream in(entries / (id + ".desktop"));
        if (!in) return std::nullopt;
        return platform::DesktopEntry::values(in);
    };
    const auto old = install(gone, "1", folders.work());
    ASSERT_TRUE(platform::LauncherEntries::keep(old, launcher));
    fs::remove_all(old);
    const auto installed = platform::resolvedPath(install(tally, "7"));
    install(lumen, "1", folders.home() / "Downloads");

    const auto model = makeModel();
    model->rescan();
    settle();
    ASSERT_TRUE(entry(tally));
    EXPECT_EQ(entry(tally)->at("X-Porvalis-Bundle"), installed.string());
    // Started through the hub's launcher program, which checks the copy first.
    EXPECT_EQ(platform::DesktopEntry::execWords(entry(tally)->at("Exec")),
              (std::vector<std::string>{launcher.string(), tally, installed.string()}));
    EXPECT_EQ(entry(tally)->at("TryExec"), launcher.string());
    EXPECT_FALSE(entry(lumen)) << "a copy outside the Applications folders is not installed";
    EXPECT_FALSE(entry(gone));

    // Updated where it is: the entry stays.
    fs::remove_all(installed);
    install(tally, "8");
    model->rescan();
    settle();
    ASSERT_TRUE(entry(tally));
    EXPECT_EQ(entry(tally)->at("X-Porvalis-Bundle"), installed.string());

    fs::remove_all(installed);
    model->rescan();
    settle();
    EXPECT_FALSE(entry(tally));
}

// An entry starts the copy later, outside the hub: only a copy the scan trusts as
// lasting is named there; the entry of any other copy goes. A copy whose place did not answer keeps
// its entry as it is, unread, though its bundle reads as gone, as a mount that fails reads.
TEST_F(Rescan, KeepsALauncherEntryOnlyForALastingCopy) {
    using Trust = InstalledCopy::Trust;
    shipped = [] { return test::catalogOf({tally}); };
    const auto app = platform::resolvedPath(install(tally, "7"));
    const auto entry = folders.data() / "applications" / (std::string(tally) + ".desktop");
    const struct {
        const char* name;
        Trust trust;
        bool answers;
        bool kept;
    } cases[] = {
        {"lasting", Trust::lasting, true, true},
        {"place", Trust::place, true, false},
        {"seal", Trust::seal, true, false},
        {"lasting, not answering", Trust::lasting, false, true},
        {"place, not answering", Trust::place, false, true},
    };
    const auto model = makeModel();
    const auto away = fs::path(app.string() + ".away");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::LauncherEntries::keep(app, setup.helpers / "launch"));
        InstalledCopy copy{app, "1.0", "7", false, c.trust};
        copy.answers = c.answers;
        if (!c.answers) fs::rename(app, away);
        ModelAccess::keepLauncherEntries(*model, {{tally, {copy}}});
        if (!c.answers) fs::rename(away, app);
        EXPECT_EQ(fs::exists(entry), c.kept);
    }
}

// The sweep of the launcher entries reads the entries, then each bundle they name by a read of that
// bundle: one in a network mount whose server went away is marked itself, never the entries folder,
// and its entry stays.
TEST_F(Rescan, ALauncherEntryWhoseBundleDoesNotAnswerStaysAndSilencesTheBundleAlone) {
    const std::string gone = "com.quellmark.kestrin.gone";
    shipped = [] { return test::catalogOf({tally}); };
    const auto app = install(gone, "1", folders.work());
    ASSERT_TRUE(platform::LauncherEntries::keep(app, setup.helpers / "launch"));
    support::HungMount mount({.listed = {"gone.app"}});
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    fs::remove_all(app);
    fs::create_directory_symlink(mount.path() / "gone.app", app);

    ModelAccess::keepLauncherEntries(*makeModel(), {});
    const auto& reader = platform::PlaceReader::live();
    EXPECT_TRUE(reader.answers(platform::LauncherEntries::folder()));
    EXPECT_FALSE(reader.answers(app));
    EXPECT_TRUE(fs::exists(platform::LauncherEntries::entryFile(gone)));
}

TEST_F(Rescan, WritesTheAutoUpdatePreferenceOfEachInstalledFamilyAppOncePerValue) {
    shipped = [] { return test::catalogOf({tally, "com.othermaker.tally", lumen}); };
    install(tally);
    install("com.othermaker.tally", "1", root() / "Other");
    const auto model = makeModel();
    model->rescan();
    settle();
    model->rescan();
    settle();
    auto writes = [&] {
        std::vector<std::string> lines;
        for (const auto& line : system.recorded())
            if (line.starts_with("setAutoUpdate")) lines.push_back(line);
        return lines;
    };
    EXPECT_THAT(writes(), ElementsAre("setAutoUpdate com.quellmark.kestrin.tally true"));

    install(lumen);
    system.clear();
    model->rescan();
    settle();
    EXPECT_THAT(writes(), ElementsAre("setAutoUpdate com.quellmark.kestrin.lumen true"));
    system.clear();
    model->setAutoUpdateApps(true);
    EXPECT_THAT(writes(), ElementsAre("setAutoUpdate com.quellmark.kestrin.tally true",
                                      "setAutoUpdate com.quellmark.kestrin.lumen true"));
}

// The watch lists what runs; a start or an end of a catalog app rescans, of another app nothing.
TEST_F(Rescan, TheRunningAppsWatchRescansForCatalogAppsOnly) {
    // Apps of this process's own, as other test programs start apps at the same time.
    const auto watched = "com.quellmark.kestrin.watched" + std::to_string(::getpid());
    shipped = [&] { return test::catalogOf({watched}); };
    // Apps that start no process while they run: a shell's child between its fork and its exec
    // reads as one more instance of the script's app, which the watch would rightly report.
    const std::string still =
        "#!/bin/sh\ntrap 'kill $!; exit 0' TERM\nsleep 600 &\ntouch \"${0%/Contents/MacOS/*}.ready\"\nwait\n";
    const auto app = install(watched);
    support::writeSampleApp(app, watched, "1.0", "1", still);
    platform::sealBundle(app, watched, {}, test::signing().developerID());
    const auto stranger = folders.work() / "Stranger.app";
    support::writeSampleApp(stranger, "com.othermaker.stranger." + std::to_string(::getpid()), "", "", still);
    auto calls = system.calls();
    calls.mac.isLive = true;
    const auto model = makeModel(calls);
    settle();  // the first listing: where the reports start from

    const auto tick = [&] {
        system.clear();
        scheduler->advance(RunningAppsWatch::interval);
        settle();
        return runningAsked();
    };
    {
        support::LaunchedApp other(stranger);
        EXPECT_EQ(tick(), 0u);
        support::LaunchedApp launched(app);
        EXPECT_EQ(tick(), 1u);
        EXPECT_EQ(tick(), 0u);
        ASSERT_TRUE(launched.instance().terminate());
        ASSERT_TRUE(launched.ends(10));
        EXPECT_EQ(tick(), 1u);
        ASSERT_TRUE(other.instance().terminate());
        ASSERT_TRUE(other.ends(10));
        EXPECT_EQ(tick(), 0u);
    }
}

// A copy that others could change, seen so by the scan or by the check before a start, stays
// refused by its bundle folder: putting its modes back does not take back what others could do
// meanwhile, also after a restart and after a trip to the Trash and back. The card says so, first
// that others can change it, then that they could before, and offers the copy's folder and the
// Trash; once it is gone, a new install, a new folder, counts again.
TEST_F(Rescan, ACopyOthersCouldChangeStaysRefusedUntilANewInstallReplacesIt) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] { return test::catalogOf({tally}); };
    const auto othersWrite = [](const fs::path& app, bool on) {
        fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                        on ? fs::perm_options::add : fs::perm_options::remove);
    };
    const auto expectRefused = [&](PorvalisModel& model, const fs::path& app, bool couldBefore) {
        EXPECT_FALSE(model.installedCopy(tally));
        const auto card = model.card(tally);
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->refused);
        EXPECT_EQ(card->refused->url, app);
        const auto view = model.cardView(tally);
        EXPECT_EQ(view->detailLine, copy::cardRefusedCopyDetail(copy::place(app), couldBefore));
        EXPECT_TRUE(view->warning);
        EXPECT_TRUE(view->showsMenu);
        EXPECT_TRUE(model.allows(PorvalisModel::MenuAction::showInFinder, tally));
        EXPECT_EQ(model.handledCopy(tally), app);
        system.clear();
        model.open(tally);
        settle();
        EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
        const auto said = couldBefore ? copy::openOthersCouldChange("tally", copy::place(app))
                                      : copy::openOthersCanChange("tally", copy::place(app));
        EXPECT_THAT(system.recorded(), ::testing::Contains("refuseOpen " + said));
    };
    const struct {
        const char* name;
        bool seenByStartCheck;
    } cases[] = {
        {"seen by the scan", false},
        {"seen by the check before a start", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto app = platform::resolvedPath(install(tally));
        auto model = makeModel();
        if (c.seenByStartCheck) {
            model->rescan();
            settle();
            ASSERT_TRUE(model->installedCopy(tally));
            othersWrite(app, true);
            model->open(tally);
        } else {
            othersWrite(app, true);
            model->rescan();
        }
        settle();
        expectRefused(*model, app, false);

        othersWrite(app, false);
        model->rescan();
        settle();
        expectRefused(*model, app, true);

        model.reset();
        model = makeModel();
        model->rescan();
        settle();
        expectRefused(*model, app, true);

        // The refusal's notice offers the Trash, asking first as Remove does.
        trashAsOffered(*model, tally);
        EXPECT_FALSE(fs::exists(app));
        EXPECT_FALSE(model->card(tally)->refused);
        EXPECT_FALSE(model->allows(PorvalisModel::MenuAction::remove, tally));

        // Put back from the Trash, it is the same copy.
        std::vector<fs::path> trashed;
        for (const auto& entry : fs::directory_iterator(folders.data() / "Trash" / "files"))
            trashed.push_back(entry.path());
        ASSERT_EQ(trashed.size(), 1u);
        fs::rename(trashed.front(), app);
        model->rescan();
        settle();
        expectRefused(*model, app, true);
        fs::remove_all(app);

        install(tally);
        model->rescan();
        settle();
        ASSERT_TRUE(model->installedCopy(tally));
        EXPECT_EQ(model->installedCopy(tally)->url, app);
        EXPECT_FALSE(model->card(tally)->refused);
    }
}

// A copy the earlier version refused, in the settings, stays refused; the settings keep it no more.
TEST_F(Rescan, ACopyTheEarlierVersionRefusedStaysRefused) {
    shipped = [] { return test::catalogOf({tally}); };
    const auto app = platform::resolvedPath(install(tally));
    const auto folder = CopyIdentity{platform::HeldFolder::open(app)->identity()};
    store(PorvalisModel::refusedCopiesKey,
          nlohmann::json::array({{{"bundle", folder.stored()}, {"program", {0, 0, 0}}}, "unreadable"}));
    const auto model = makeModel();
    model->rescan();
    settle();
    EXPECT_FALSE(model->installedCopy(tally));
    ASSERT_TRUE(model->card(tally)->refused);
    EXPECT_EQ(model->card(tally)->refused->why, CardInput::Refused::Why::othersCouldChange);
    EXPECT_FALSE(stored(PorvalisModel::refusedCopiesKey));
    std::ifstream in(setup.refusedFile);
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::array({"unreadable", folder.stored()}));
}

// A copy in the Applications folder whose Info.plist cannot be read (a FIFO here; a file another
// program holds under a lease reads the same) is the app's when it bears the app's name, or when the
// last scan found the app there: the card says it cannot be read and offers no install, which could
// only fail on its name, nor anything to open.
TEST_F(Rescan, ACopyThatCannotBeReadIsSaidAndOffersNoInstall) {
    shipped = [] { return test::catalogOf({tally}); };
    const struct {
        const char* name;
        std::string bundleName;
        bool scannedBefore;
    } cases[] = {
        {"under the app's name", "tally.app", false},
        {"under another name, where the last scan found the app", "Tally Renamed.app", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto app = platform::resolvedPath(root()) / c.bundleName;
        fs::rename(install(tally), app);
        const auto model = makeModel();
        if (c.scannedBefore) {
            model->rescan();
            settle();
            ASSERT_TRUE(model->installedCopy(tally));
        }
        fs::remove(app / "Contents" / "Info.plist");
        ASSERT_EQ(::mkfifo((app / "Contents" / "Info.plist").c_str(), 0600), 0);
        model->rescan();
        settle();
        EXPECT_FALSE(model->installedCopy(tally));
        const auto card = model->card(tally);
        ASSERT_TRUE(card && card->refused);
        EXPECT_EQ(card->refused->why, CardInput::Refused::Why::unreadable);
        EXPECT_EQ(card->refused->url, app);
        EXPECT_FALSE(card->canInstall());
        const auto view = model->cardView(tally);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->detailLine,
                  kestrin::Copy::Porvalis::cardUnreadableCopyDetail(kestrin::Copy::Porvalis::place(app)));
        EXPECT_EQ(view->control, CardView::Control::none());
        EXPECT_TRUE(view->showsMenu) << "its move to the Trash is offered";
        std::optional<OpenOutcome> opened;
        model->open(tally, [&](OpenOutcome outcome) { opened = outcome; });
        settle();
        EXPECT_EQ(opened, OpenOutcome::failed);
    }
}

// Nothing done inside a copy others could change lets it go: another account that could write in it
// renamed another file of the bundle over the program (every file still the user's), or made
// Info.plist name a program that is not there and then the program again, or added and removed
// files; the user then put the modes back. The rescan, the check before a start and the launcher
// entries still refuse it.
TEST_F(Rescan, WhateverIsDoneInsideARefusedCopyKeepsItRefused) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] { return test::catalogOf({tally}); };
    const auto plistNames = [](const fs::path& app, const std::string& from, const std::string& to) {
        const auto plist = app / "Contents" / "Info.plist";
        std::ifstream in(plist);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find("<string>" + from + "</string>");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size() + 17, "<string>" + to + "</string>");
        std::ofstream(plist) << text;
    };
    const auto nothing = [](const fs::path&) {};
    const struct {
        const char* name;
        // While others can write in the copy, and once its modes are back, through what they kept.
        std::function<void(const fs::path& app)> change;
        std::function<void(const fs::path& app)> later;
    } cases[] = {
        {"another file of the bundle renamed over the program",
         [](const fs::path& app) {
             std::ofstream(app / "Contents" / "Resources" / "theirs") << "#!/bin/sh\ntouch \"$0.ran\"\n";
             fs::rename(app / "Contents" / "Resources" / "theirs", app / "Contents" / "MacOS" / "Sample");
         },
         nothing},
        {"Info.plist naming a missing program, then the program again",
         [&](const fs::path& app) { plistNames(app, "Sample", "Missing"); },
         [&](const fs::path& app) { plistNames(app, "Missing", "Sample"); }},
        {"files added and removed",
         [](const fs::path& app) {
             std::ofstream(app / "Contents" / "MacOS" / "Helper") << "#!/bin/sh\n";
             fs::remove(app / "Contents" / "Resources" / "kept");
         },
         nothing},
    };
    const auto entry = folders.data() / "applications" / (std::string(tally) + ".desktop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        fs::remove(setup.refusedFile);
        const auto app = platform::resolvedPath(install(tally));
        fs::create_directories(app / "Contents" / "Resources");
        std::ofstream(app / "Contents" / "Resources" / "kept") << "kept";
        platform::sealBundle(app, tally, {}, test::signing().developerID());
        const auto model = makeModel();
        model->rescan();
        settle();
        const auto counted = model->installedCopy(tally);
        ASSERT_TRUE(counted);
        ASSERT_TRUE(fs::exists(entry));

        const auto setModes = [&](fs::perms modes) {
            fs::permissions(app, modes);
            for (const auto& each : fs::recursive_directory_iterator(app))
                fs::permissions(each.path(), modes);
        };
        setModes(fs::perms::all);
        model->rescan();
        settle();
        ASSERT_FALSE(model->installedCopy(tally));
        c.change(app);
        setModes(fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                 fs::perms::others_read | fs::perms::others_exec);
        c.later(app);
        model->rescan();
        settle();
        EXPECT_FALSE(model->installedCopy(tally));
        ASSERT_TRUE(model->card(tally)->refused);
        EXPECT_EQ(model->card(tally)->refused->why, CardInput::Refused::Why::othersCouldChange);
        EXPECT_FALSE(fs::exists(entry));

        // The check before a start asks the memory too, whatever the scan before it counted.
        ModelAccess::setCopies(*model, {{tally, {*counted}}});
        ModelAccess::setUpdate(*model, tally, UpdateStatus::available("2.0"));
        model->rebuildCards();
        for (const bool update : {false, true}) {
            system.clear();
            if (update) {
                model->runUpdate(tally);
            } else {
                model->open(tally);
            }
            settle();
            const auto said = update ? copy::updateOthersCouldChange("tally", copy::place(app))
                                     : copy::openOthersCouldChange("tally", copy::place(app));
            EXPECT_THAT(system.recorded(),
                        ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
            EXPECT_THAT(system.recorded(), ::testing::Contains("refuseOpen " + said));
            ModelAccess::setCopies(*model, {{tally, {*counted}}});
            model->rebuildCards();
        }
    }
}

// Bundles of another account, however many, are refused and never remembered: the memory and the
// settings stay as they were.
TEST_F(Rescan, CopiesOfAnotherAccountAreRefusedAndNeverRemembered) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing bundles to another account needs root";
    shipped = [] { return test::catalogOf({tally}); };
    const auto downloads = folders.home() / "Downloads";
    constexpr int planted = 300;
    for (int i = 0; i < planted; ++i) {
        const auto app = downloads / ("Tally " + std::to_string(i) + ".app");
        support::writeSampleApp(app, tally, "9.0", "99");
        fs::permissions(app, fs::perms::all);
        EXPECT_EQ(::chown(app.c_str(), 65534, 65534), 0);
    }
    const auto model = makeModel();
    const auto settingsBefore = context->defaults().domain(test::hubBundleId);
    for (int rescan = 0; rescan < 2; ++rescan) {
        model->rescan();
        settle();
    }
    EXPECT_FALSE(model->installedCopy(tally));
    EXPECT_EQ(model->refusedCopies().at(tally).size(), static_cast<std::size_t>(planted));
    EXPECT_FALSE(fs::exists(setup.refusedFile)) << "nothing remembered";
    EXPECT_EQ(context->defaults().domain(test::hubBundleId), settingsBefore);
}

// What the window said goes with what it spoke of: an install's failure shows at once in the words
// of the copy in the way, goes once a copy counts and does not come back when that copy stops
// counting; the line "installed, open it" goes when its app stops counting.
TEST_F(Rescan, WhatTheWindowSaidGoesWithTheCopyItSpokeOf) {
    namespace copy = kestrin::Copy::Porvalis;
    shipped = [] {
        auto catalog = test::catalogOf({tally});
        catalog.apps.push_back(test::row(lumen, true));
        return catalog;
    };
    const auto refusedApp = platform::resolvedPath(install(tally));
    fs::permissions(refusedApp / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                    fs::perm_options::add);
    const auto model = makeModel();
    model->rescan();
    settle();
    fs::permissions(refusedApp / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                    fs::perm_options::remove);
    model->rescan();
    settle();
    // Try Again meets the copy, its modes put back, in the way: the Installer finds the name taken.
    ModelAccess::jobChanged(*model, tally, JobState::failed(InstallFailure::nameTaken(refusedApp)));
    EXPECT_EQ(model->card(tally)->failure,
              Failure::install(InstallFailure::changeableCopyInTheWay(refusedApp, true)));
    EXPECT_EQ(model->cardView(tally)->detailLine, copy::failChangeableCopyDetail("tally", true));
    settle();
    EXPECT_FALSE(model->installedCopy(tally));
    EXPECT_EQ(model->cardView(tally)->detailLine, copy::failChangeableCopyDetail("tally", true));

    const auto app = install(lumen);
    ModelAccess::jobChanged(*model, lumen, JobState::failed(InstallFailure::offline()));
    settle();
    ASSERT_TRUE(model->installedCopy(lumen));
    EXPECT_EQ(model->card(lumen)->failure, std::nullopt);
    const auto installedLine = GridLogic::Recent::menuBarInstalled(lumen, "lumen");
    model->setRecent(installedLine, std::nullopt);
    model->rescan();
    settle();
    EXPECT_EQ(model->recent(), installedLine);

    fs::remove_all(app);
    model->rescan();
    settle();
    EXPECT_EQ(model->card(lumen)->failure, std::nullopt);
    EXPECT_EQ(model->recent(), std::nullopt);
}

}  // namespace
}  // namespace porvalis
