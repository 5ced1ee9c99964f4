/*
 * Checks the model's stored settings, page fields, Dock rule, choice of installed copy, starting
 * catalog and installer wiring, then the set-up values and dialog identifiers. A fixture test
 * changes stored keys, `setup` or `shipped` before makeModel, which hands them over as they stand
 * then; bookkeeping that other operations would write goes in afterwards through ModelAccess.
 * System calls are recorded as lines of text, so a test can compare both the calls and their
 * order. Work posted to the main thread waits in the manual scheduler until a test runs it.
 */
#include "Porvalis/Model/PorvalisModel.h"

#include <gmock/gmock.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "KestrinUI/Core/AppContext.h"
#include "Platform/Executors/SerialQueue.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/NoUpdates.h"
#include "tests/support/ManualScheduler.h"

namespace porvalis {

namespace {

namespace fs = std::filesystem;
using test::catalogOf;
using test::catalogText;
using test::ModelTest;
using test::row;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The same domain that the fixture's store() and stored() use, so a key removed here is the one
// they write and read.
constexpr const char* bundleId = test::hubBundleId;

// Only a stored boolean false turns a setting off: the text "no" and the number 0 are of the wrong
// type and count as if nothing were stored.
TEST_F(ModelTest, SettingsStartOnUnlessStoredFalse) {
    const struct {
        const char* name;
        std::optional<nlohmann::json> stored;
        bool expect;
    } cases[] = {
        {"absent", std::nullopt, true}, {"text", "no", true}, {"number", 0, true},
        {"false", false, false},        {"true", true, true},
    };
    for (const char* key : {"checkOnOpen", "autoUpdateApps", "showInMenuBar"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(key) + ": " + c.name);
            // With true under the other keys, a setting that read a neighbour's key would come out
            // wrong in the "false" case. The loop also stores the key under test, so an absent key
            // has to be removed again below.
            for (const char* other : {"checkOnOpen", "autoUpdateApps", "showInMenuBar"}) store(other, true);
            if (c.stored) {
                store(key, *c.stored);
            } else {
                context->defaults().remove(bundleId, key);
            }
            const auto model = makeModel();
            const std::map<std::string, bool> read = {{"checkOnOpen", model->checkOnOpen()},
                                                      {"autoUpdateApps", model->autoUpdateApps()},
                                                      {"showInMenuBar", model->showInMenuBar()}};
            // For autoUpdateApps in the "false" case, that setting must read false and the other
            // two true.
            for (const auto& [name, value] : read) EXPECT_EQ(value, name == key ? c.expect : true) << name;
            // Reading writes nothing back.
            EXPECT_EQ(stored(key), c.stored);
        }
    }
}

// The stored list is taken whole or not at all: the 3 beside "a.b 2.0" empties the set instead of
// being skipped.
TEST_F(ModelTest, NotifiedUpdatesReadAsASetOfTexts) {
    const struct {
        const char* name;
        std::optional<nlohmann::json> stored;
        std::set<std::string> expect;
    } cases[] = {
        {"absent", std::nullopt, {}},
        {"duplicates", nlohmann::json{"a.b 2.0", "a.b 2.0", "c.d 1.1"}, {"a.b 2.0", "c.d 1.1"}},
        {"not a list", "a.b 2.0", {}},
        {"not only texts", nlohmann::json{"a.b 2.0", 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            store("notifiedUpdates", *c.stored);
        } else {
            context->defaults().remove(bundleId, "notifiedUpdates");
        }
        EXPECT_EQ(makeModel()->notified(), c.expect);
    }
}

TEST_F(ModelTest, SettingsLastAcrossASecondConstruction) {
    {
        const auto model = makeModel();
        model->setCheckOnOpen(false);
        model->setShowInMenuBar(false);
    }
    // The first model is gone by now, so the two false values can only come from what it stored.
    // autoUpdateApps was not assigned and still starts on.
    const auto again = makeModel();
    EXPECT_FALSE(again->checkOnOpen());
    EXPECT_TRUE(again->autoUpdateApps());
    EXPECT_FALSE(again->showInMenuBar());
}

TEST_F(ModelTest, AnEqualAssignmentRewritesItsKeyWithoutAChange) {
    const auto model = makeModel();
    QSignalSpy changed(model.get(), &PorvalisModel::showInMenuBarChanged);
    QSignalSpy assigned(model.get(), &PorvalisModel::showInMenuBarAssigned);
    QSignalSpy checkChanged(model.get(), &PorvalisModel::checkOnOpenChanged);

    // Nothing is stored yet and the settings start on, so these three assignments equal the
    // current values. Each must still write its key, which turns an implied default into a stored
    // one.
    model->setShowInMenuBar(true);
    model->setCheckOnOpen(true);
    model->setAutoUpdateApps(true);
    EXPECT_EQ(stored("showInMenuBar"), true);
    EXPECT_EQ(stored("checkOnOpen"), true);
    EXPECT_EQ(stored("autoUpdateApps"), true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(checkChanged.count(), 0);
    ASSERT_EQ(assigned.count(), 1);
    EXPECT_EQ(assigned.at(0).at(0).toBool(), true);

    // Only the first of these two calls changes the value, so the changed signal counts 1. The
    // assigned signal fires on equal values too: one earlier call and these two make 3.
    model->setShowInMenuBar(false);
    model->setShowInMenuBar(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(assigned.count(), 3);
}

TEST_F(ModelTest, ViewsReadAndWriteThePageFieldsByPlainValues) {
    const auto model = makeModel();
    model->setProperty("filter", "updates");
    // No filter goes by this name, so the write is ignored and the last valid filter stays.
    model->setProperty("filter", "everything");
    EXPECT_EQ(model->filter(), GridLogic::Filter::updates);
    model->setProperty("detail", "com.example.one");
    EXPECT_EQ(model->detail(), "com.example.one");
    model->setProperty("detail", "");
    EXPECT_EQ(model->detail(), std::nullopt);
    model->setProperty("focusedCard", "com.example.two");
    EXPECT_EQ(model->property("focusedCard").toString(), "com.example.two");
    // A plain int has no empty state, so -1 stands for no shot, both when it is read before one is
    // chosen and when it is written to clear the choice.
    EXPECT_EQ(model->property("shot").toInt(), -1);
    model->setProperty("shot", 2);
    EXPECT_EQ(model->shot(), 2);
    model->setProperty("shot", -1);
    EXPECT_EQ(model->shot(), std::nullopt);
}

// `dockShown` is the icon's state before the assignment and `dockAfter` the one expected after it;
// `calls` is empty where the icon already stands as wanted. An open window wants the icon even
// with the menu-bar item on. Without a window, the icon is wanted exactly when the item is off.
// The third and fourth rows assign a value that the row before has already stored, yet the icon
// moves, so the rule must run on equal assignments too.
TEST_F(ModelTest, TheDockIconFollowsTheMenuBarSettingOnlyWithoutAWindow) {
    const struct {
        const char* name;
        bool windowOpen;
        bool dockShown;
        bool value;
        std::vector<std::string> calls;
        bool dockAfter;
    } cases[] = {
        {"window, shown, off", true, true, false, {}, true},
        {"window, shown, on", true, true, true, {}, true},
        {"window, hidden, on", true, false, true, {"showInDock true"}, true},
        {"no window, shown, on", false, true, true, {"showInDock false"}, false},
        {"no window, shown, off", false, true, false, {}, true},
        {"no window, hidden, off", false, false, false, {"showInDock true"}, true},
        {"no window, hidden, on", false, false, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = makeModel();
        model->setWindowOpen(c.windowOpen);
        // Set directly, because some rows start from a state the rule would not leave behind, such
        // as a hidden icon beside an open window.
        ModelAccess::setDockShown(*model, c.dockShown);
        // Drops what making the model and setting the window recorded, so that only calls caused
        // by the assignment are compared.
        system.clear();
        model->setShowInMenuBar(c.value);
        EXPECT_EQ(system.recorded(), c.calls);
        EXPECT_EQ(model->dockShown(), c.dockAfter);
    }
}

TEST_F(ModelTest, WithoutAWindowTurningTheMenuBarItemOffAndOnShowsAndHidesTheDockIcon) {
    const auto model = makeModel();
    // The window closes with the menu-bar item on: the Dock icon goes.
    model->setWindowOpen(false);
    // From here the menu-bar item is the way to reach the app. Turning it off must therefore bring
    // the icon back, or the app would keep running with neither on screen.
    model->applyDockRule();
    model->setShowInMenuBar(false);
    model->setShowInMenuBar(true);
    EXPECT_THAT(system.recorded(), ElementsAre("showInDock false", "showInDock true", "showInDock false"));
}

TEST_F(ModelTest, AutoUpdatePreferencesGoOncePerValueToInstalledFamilyApps) {
    shipped = [] {
        return catalogOf({"com.quellmark.kestrin.tally", "com.othermaker.tally",
                          "com.quellmark.kestrin.lumen", "com.quellmark.kestrin.opened"});
    };
    const auto model = makeModel();
    const InstalledCopy copy{setup.root / "App.app", "1.0", "1", false};
    // Three apps have a copy, but one is another maker's and one is open-only; lumen is in the
    // catalog without a copy. That leaves tally alone to get the preference.
    ModelAccess::setCopies(*model, {{"com.quellmark.kestrin.tally", {copy}},
                                    {"com.othermaker.tally", {copy}},
                                    {"com.quellmark.kestrin.opened", {copy}}});
    ModelAccess::setOpenOnly(*model, {"com.quellmark.kestrin.opened"});

    model->writeAutoUpdatePreferences();
    // Sends nothing, because tally has already been given this value.
    model->writeAutoUpdatePreferences();
    EXPECT_THAT(system.recorded(), ElementsAre("setAutoUpdate com.quellmark.kestrin.tally true"));

    system.clear();
    // An assignment sends the value again even though it is equal and was sent before; only
    // writeAutoUpdatePreferences skips repeats.
    model->setAutoUpdateApps(true);
    EXPECT_THAT(system.recorded(), ElementsAre("setAutoUpdate com.quellmark.kestrin.tally true"));

    system.clear();
    model->setAutoUpdateApps(false);
    // lumen turns up after the switch went off. tally had its false from the assignment, so the
    // write below adds a line for lumen only, which makes two in all.
    ModelAccess::setCopies(
        *model, {{"com.quellmark.kestrin.tally", {copy}}, {"com.quellmark.kestrin.lumen", {copy}}});
    model->writeAutoUpdatePreferences();
    EXPECT_THAT(system.recorded(), ElementsAre("setAutoUpdate com.quellmark.kestrin.tally false",
                                               "setAutoUpdate com.quellmark.kestrin.lumen false"));
    EXPECT_EQ(stored("autoUpdateApps"), false);
}

TEST_F(ModelTest, TheInstalledCopyIsTheOneInTheRootElseTheHighestBuild) {
    const auto model = makeModel();
    const InstalledCopy inRoot{setup.root / "Tally.app",      "1.0",     "5", false,
                               InstalledCopy::Trust::lasting, setup.root};
    const InstalledCopy newer{folders.work() / "Elsewhere" / "Tally.app", "2.0", "9", true,
                              InstalledCopy::Trust::seal};
    // `newer` stands first and has the higher build, 9 against 5, so neither the order of the list
    // nor the build alone would pick `inRoot` for tally. lumen has no copy in the root and gets
    // the one elsewhere.
    ModelAccess::setCopies(
        *model, {{"com.quellmark.kestrin.tally", {newer, inRoot}}, {"com.quellmark.kestrin.lumen", {newer}}});
    EXPECT_EQ(model->installedCopy("com.quellmark.kestrin.tally"), inRoot);
    EXPECT_EQ(model->installedCopy("com.quellmark.kestrin.lumen"), newer);
    EXPECT_EQ(model->installedCopy("com.quellmark.kestrin.none"), std::nullopt);
    // An open-only app's copy must lie directly in one of the two Applications folders.
    ModelAccess::setOpenOnly(*model, {"com.quellmark.kestrin.lumen"});
    EXPECT_EQ(model->installedCopy("com.quellmark.kestrin.lumen"), std::nullopt);
}

TEST_F(ModelTest, TheStartCatalogIsTheSetUpsFileElseTheShippedOneElseEmpty) {
    const auto file = folders.work() / "catalog.json";
    const auto unreadable = folders.work() / "missing.json";
    // Apart from the app's id, only the schema number differs from the valid file below: 2 here, 1
    // there.
    std::ofstream(folders.work() / "too-new.json") << catalogText({"com.quellmark.kestrin.future"}, 2);
    std::ofstream(file) << catalogText({"com.quellmark.kestrin.file"}, 1);
    // Cut off inside the apps array, so the text does not even parse as JSON.
    std::ofstream(folders.work() / "garbage.json") << "{\"schema\": 1, \"apps\": [";
    // A shipped catalog that fails to load must not keep the model from being made: the exception
    // stays inside and the catalog starts empty.
    const PorvalisModel::Bundled throwing = []() -> PorvalisCatalog {
        throw std::runtime_error("no shipped catalog");
    };

    const struct {
        const char* name;
        std::optional<fs::path> catalogFile;
        bool shippedThrows;
        std::vector<std::string> ids;
    } cases[] = {
        {"valid file", file, false, {"com.quellmark.kestrin.file"}},
        {"too-new file", folders.work() / "too-new.json", false, {"com.quellmark.kestrin.shipped"}},
        {"unreadable file", unreadable, false, {"com.quellmark.kestrin.shipped"}},
        {"undecodable file", folders.work() / "garbage.json", false, {"com.quellmark.kestrin.shipped"}},
        {"no file", std::nullopt, false, {"com.quellmark.kestrin.shipped"}},
        {"no file, shipped throws", std::nullopt, true, {}},
        {"unreadable file, shipped throws", unreadable, true, {}},
    };
    // Kept because the loop overwrites the fixture's `shipped`; without it, a row placed after a
    // throwing one could not get the working source back.
    const auto working = shipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup.catalogFile = c.catalogFile;
        shipped = c.shippedThrows ? throwing : working;
        const auto model = makeModel();
        std::vector<std::string> ids;
        for (const auto& app : model->catalog().apps) ids.push_back(app.id);
        EXPECT_EQ(ids, c.ids);
        if (c.shippedThrows) {
            EXPECT_EQ(model->catalog(), PorvalisCatalog{});
        }
        // No scan has run, so not even a listed app has a known build. An empty catalog has no
        // first id to ask for, hence the fixed one.
        EXPECT_EQ(model->builds().build(ids.empty() ? "com.quellmark.kestrin.shipped" : ids.front()),
                  std::nullopt);
        // One card per row, and no hub card without a newer Porvalis.
        std::vector<std::string> cardIds;
        for (const auto& card : model->cards()) cardIds.push_back(card.row.id);
        EXPECT_EQ(cardIds, ids);
    }
}

TEST_F(ModelTest, TheInstallerInstallsIntoTheRootAndSeesTheLastScansBuilds) {
    const auto model = makeModel();
    const auto& env = model->installer().env();
    EXPECT_EQ(env.root, setup.root);
    EXPECT_EQ(env.subsystem, bundleId);
    EXPECT_EQ(env.os, platform::SystemVersion::running());
    EXPECT_EQ(env.installedBuild("com.quellmark.kestrin.tally"), std::nullopt);
    // installedBuild looks the build up at each call, so the `env` taken before this replacement
    // answers 12 after it.
    ModelAccess::replaceBuilds(*model, {{"com.quellmark.kestrin.tally", "12"}});
    EXPECT_EQ(env.installedBuild("com.quellmark.kestrin.tally"), "12");
    EXPECT_EQ(model->builds().build("com.quellmark.kestrin.tally"), "12");
    EXPECT_EQ(env.judgeRoot(folders.work()), InstallRoot::Verdict::takesApps);
    // A path that exists but is a plain file must be turned down as a root, not only a folder
    // without write access.
    std::ofstream(folders.work() / "file") << "not a folder";
    EXPECT_EQ(env.judgeRoot(folders.work() / "file"), InstallRoot::Verdict::notWritable);
}

TEST_F(ModelTest, JobReportsReachTheModelOnTheMainThreadWhileItLives) {
    auto model = makeModel();
    auto withoutDownload = row("com.quellmark.kestrin.tally");
    model->installer().enqueue({withoutDownload});
    // The jobs are over once this returns, but their reports are only posted. The model's jobs
    // therefore stay empty until the scheduler runs, which keeps the model's state on the main
    // thread.
    model->installer().waitForAll();
    EXPECT_THAT(model->jobs(), IsEmpty());
    scheduler->runPosted();
    const auto states = model->installer().states();
    ASSERT_EQ(model->jobs().count("com.quellmark.kestrin.tally"), 1u);
    EXPECT_EQ(model->jobs().at("com.quellmark.kestrin.tally"), states.at("com.quellmark.kestrin.tally"));

    // Reports still queued when the model goes do nothing.
    model->installer().enqueue({withoutDownload});
    model->installer().waitForAll();
    model.reset();
    // A count above zero shows that work was still waiting when the model went, so this really
    // runs reports that outlived it; they must not touch the model.
    EXPECT_GT(scheduler->runPosted(), 0u);
}

TEST(SetUp, TheLiveValuesFromTheConfigurationAndTheRoots) {
    const fs::path system = "/Applications";
    const fs::path user = "/home/someone/Applications";
    const auto make = [&](std::map<std::string, std::string> info, bool systemWritable) {
        kestrin::OwnerConfig config(platform::PropertyList::Dictionary{});
        config.info = std::move(info);
        // The callback alone says what can be written to, and it says yes to nothing but the
        // system folder, so the result does not hang on the folders of the machine running the
        // test.
        return PorvalisModel::Setup::make(
            config, "/data/porvalis", system, user,
            [&](const fs::path& folder) { return folder == system && systemWritable; });
    };

    const auto setup = make({{"KSCatalogURL", "https://quellmark.example/porvalis/catalog.json"},
                             {"KSSupportEmail", "help@quellmark.example"}},
                            true);
    EXPECT_EQ(setup.catalogURL, platform::Url::parse("https://quellmark.example/porvalis/catalog.json"));
    EXPECT_EQ(setup.catalogFile, std::nullopt);
    EXPECT_EQ(setup.root, system);
    EXPECT_FALSE(setup.onlyRoot);
    EXPECT_THAT(setup.scanFolders, ElementsAre(system, user));
    EXPECT_EQ(setup.lookupWithin, std::nullopt);
    EXPECT_EQ(setup.trashDir, std::nullopt);
    EXPECT_EQ(setup.policy, CodeCheck::Policy::release);
    EXPECT_EQ(setup.lastGood, fs::path("/data/porvalis/catalog.json"));
    EXPECT_EQ(setup.supportEmail, "help@quellmark.example");
    EXPECT_TRUE(setup.download);

    // The callback refuses the user's folder as well, and it still becomes the root: it is the
    // last resort and needs no yes. The system folder stays in the scan, so apps already there are
    // found.
    const auto unwritable = make({}, false);
    EXPECT_EQ(unwritable.root, user);
    EXPECT_THAT(unwritable.scanFolders, ElementsAre(system, user));

    const fs::path scratch = "/tmp/demo/home/Applications";
    // A configured absolute root wins even over a writable system folder. It narrows the scan to
    // itself and the look-up to its parent, here /tmp/demo/home.
    const auto own = make({{"KSInstallRoot", scratch.string()}}, true);
    EXPECT_EQ(own.root, scratch);
    EXPECT_FALSE(own.onlyRoot) << "the look-up still finds the scratch home's other copies";
    EXPECT_THAT(own.scanFolders, ElementsAre(scratch));
    EXPECT_EQ(own.lookupWithin, std::vector<fs::path>{"/tmp/demo/home"});
    // The trailing slash has to go before the parent is taken: as a path, the parent of
    // "home/Applications/" is "home/Applications", which would make the look-up too narrow.
    EXPECT_EQ(make({{"KSInstallRoot", scratch.string() + "/"}}, true).lookupWithin,
              std::vector<fs::path>{"/tmp/demo/home"});
    // A relative root would depend on the working directory, so it is ignored and the usual choice
    // applies.
    EXPECT_EQ(make({{"KSInstallRoot", "home/Applications"}}, true).root, system);

    // An unusable catalog address leaves none at all, just as a missing key does, whereas an
    // unusable support address further down falls back to the built-in one.
    for (const auto* url : {"", "PLACEHOLDER", "https://PLACEHOLDER/catalog.json", "not a url"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(make({{"KSCatalogURL", url}}, true).catalogURL, std::nullopt);
    }
    EXPECT_EQ(make({}, true).catalogURL, std::nullopt);
    // The last of these is well formed as an address, so checking the form alone would let it
    // through.
    for (const auto* email : {"", "PLACEHOLDER", "PLACEHOLDER@quellmark.example"}) {
        SCOPED_TRACE(email);
        EXPECT_EQ(make({{"KSSupportEmail", email}}, true).supportEmail, build::supportEmail);
    }
    EXPECT_EQ(make({}, true).supportEmail, build::supportEmail);
}

TEST(Confirmation, IdentifiersTellTheDialogsApart) {
    using Confirmation = PorvalisModel::Confirmation;
    EXPECT_EQ(Confirmation::remove("com.quellmark.kestrin.tally", true).id(),
              "remove-com.quellmark.kestrin.tally");
    EXPECT_EQ(Confirmation::updateRunning("com.quellmark.kestrin.tally").id(),
              "update-com.quellmark.kestrin.tally");
    // The identifier names no app from either list, unlike those of the dialogs about a single
    // app.
    EXPECT_EQ(Confirmation::updateAll({"a"}, {"b"}).id(), "update-all");
    // The identifier of the `true` dialog above shows nothing of its flag, so telling these two
    // apart takes a comparison of the whole values.
    EXPECT_NE(Confirmation::remove("a", true), Confirmation::remove("a", false));
}

}  // namespace
}  // namespace porvalis
