#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "tests/support/AppShelf.h"
#include "tests/support/Files.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/TestSite.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using EndToEnd = test::ModelTest;

// The live system calls over scratch roots: the local site's catalog, the sample apps found and
// carded, one opened for real and one moved to the trash folder.
TEST_F(EndToEnd, LoadsFindsOpensAndRemoves) {
    support::TestSite site;
    Net::session().configure(site.settings());
    setup.catalogURL = support::TestSite::url("/porvalis/catalog.json");
    setup.trashDir = folders.work() / "Trash";
    fs::create_directories(*setup.trashDir);
    const auto suffix = std::to_string(::getpid());
    const std::string opened = "com.quellmark.kestrin.opened" + suffix;
    const std::string trashed = "com.quellmark.kestrin.trashed" + suffix;
    const std::string absent = "com.quellmark.kestrin.absent";
    site.serve("/porvalis/catalog.json", test::catalogText({opened, trashed, absent}));
    const auto openedApp = install(opened);
    const auto trashedApp = install(trashed);

    // Whatever the test's outcome, the opened app does not outlive it.
    const struct Quit {
        const std::string& id;
        const fs::path& app;
        ~Quit() { AppControl::quit(id, app, 10s); }
    } quit{opened, openedApp};

    const auto model = makeModel(SystemCalls::live(
        {}, background.executor(), kestrin::ui::Scheduler::executor(scheduler), test::hubBundleId));
    model->loadCatalog(false, true);
    settle();
    EXPECT_EQ(test::idsOf(model->catalog()), (std::vector<std::string>{opened, trashed, absent}));
    EXPECT_EQ(model->cards().size(), 3u);
    EXPECT_TRUE(model->card(opened)->installed);
    EXPECT_TRUE(model->card(trashed)->installed);
    EXPECT_FALSE(model->card(absent)->installed);
    EXPECT_EQ(model->cardView(opened)->control, CardView::Control::open());

    model->open(opened);
    settle();
    ASSERT_TRUE(model->card(opened)->installed);
    EXPECT_TRUE(model->card(opened)->installed->running);

    model->remove(trashed);
    settle();
    EXPECT_FALSE(fs::exists(trashedApp));
    EXPECT_TRUE(fs::exists(*setup.trashDir / trashedApp.filename()));
    EXPECT_FALSE(model->card(trashed)->installed);
    EXPECT_EQ(model->recent(), GridLogic::Recent::removed(model->name(trashed)));
}

// The real Installer over a scratch root: a sealed sample app from the local site installs, the
// batch banner shows and clears, the badge follows the job; then a check and an update through
// scripted app updating.
TEST_F(EndToEnd, InstallsChecksAndUpdates) {
    support::TestSite site;
    Net::session().configure(site.settings());
    setup.helpers = PORVALIS_HELPERS_DIR;
    fs::create_directories(root());
    const std::string id = "com.quellmark.kestrin.sample";
    const auto published = folders.work() / "published" / "Sample.app";
    support::writeSampleApp(published, id, "1.0", "1");
    platform::sealBundle(published, id, {}, test::signing().developerID());
    platform::notarizeBundle(published, test::signing().notary());
    const auto archive = folders.work() / "sample.zip";
    support::zipItem(published, archive);
    std::ifstream in(archive, std::ios::binary);
    site.serve("/apps/sample.zip", {std::istreambuf_iterator<char>(in), {}});
    const auto digest = platform::Sha256::ofFile(archive);
    shipped = [&] {
        auto row = test::row(id);
        row.download =
            PorvalisCatalog::Download{support::TestSite::url("/apps/sample.zip"),
                                      PorvalisCatalog::Download::Kind::zip, digest.bytes, digest.hex()};
        PorvalisCatalog catalog;
        catalog.apps.push_back(std::move(row));
        return catalog;
    };
    const auto scripted = std::make_shared<test::ScriptedUpdates>();
    updates = scripted;

    const auto model = makeModel();
    model->installAll();
    ASSERT_TRUE(runUntil([&] { return !model->isBusy(); }));
    // The installed job ends with the rescan that found its copy.
    EXPECT_EQ(model->jobs().count(id), 0u);
    ASSERT_TRUE(model->card(id)->installed);
    EXPECT_EQ(model->card(id)->installed->url, root() / "Sample.app");
    EXPECT_EQ(model->recent(), GridLogic::Recent::finished(1, {}, false));
    EXPECT_THAT(model->justInstalled(), ::testing::ElementsAre(id));
    EXPECT_THAT(badges, ::testing::Contains(QString("1")));
    EXPECT_EQ(badges.back(), std::nullopt);
    scheduler->advance(6s);
    EXPECT_EQ(model->recent(), std::nullopt);
    EXPECT_THAT(model->justInstalled(), ::testing::IsEmpty());

    model->checkUpdates(true);
    scripted->answerProbe(ProbeResult::found(UpdateStatus::available("2.0")));
    EXPECT_THAT(system.recorded(), ::testing::Contains("notifyUpdate " + id + " sample 2.0"));
    EXPECT_EQ(badges.back(), QString("1"));

    model->primaryAction(id);
    settle();
    ASSERT_EQ(scripted->waitingUpdates.size(), 1u);
    scripted->waitingUpdates.front().progress(UpdateStatus::installing());
    scheduler->runPosted();
    EXPECT_EQ(model->card(id)->update, UpdateStatus::installing());
    scripted->finishUpdate(UpdateOutcome::done);
    settle();
    EXPECT_EQ(model->card(id)->update, std::nullopt);
    EXPECT_THAT(announcements, ::testing::ElementsAre("sample installed", "sample installed"));
}

// The demo's catalog is the shipped one, and its first app that is not a menu-bar app is the one it
// offers an update of. Installed, that app gets the preference when "Update apps automatically" is
// turned off and on; its own updater, on its schedule, then stages the update without a window and
// puts it in place as the app quits.
TEST_F(EndToEnd, TheAutomaticUpdateSwitchReachesADemoAppThatUpdatesItselfAsItQuits) {
    support::TestSite site;
    Net::session().configure(site.settings());
    setup.helpers = PORVALIS_HELPERS_DIR;
    setup.catalogURL = support::TestSite::url(support::AppShelf::catalogPath());
    fs::create_directories(root());
    const auto shipped = nlohmann::json::parse(*PorvalisCatalog::bundledData()).at("apps");
    auto row = *std::find_if(shipped.begin(), shipped.end(),
                             [](const nlohmann::json& app) { return !app.value("menuBar", false); });
    const auto id = row.at("id").get<std::string>();
    const auto name = row.at("name").get<std::string>();

    const auto settings = folders.work() / "sample-updater.json";
    const auto anchors = test::signing().anchors();
    support::write(settings, nlohmann::json{{"caFile", site.settings().caFile->string()},
                                            {"connectTo", site.settings().connectTo},
                                            {"codeSigning", anchors.codeSigning.string()},
                                            {"notary", anchors.notary.string()},
                                            {"helpers", PORVALIS_HELPERS_DIR}}
                                 .dump());
    const auto script = "#!/bin/sh\nexec '" SAMPLE_UPDATER "' \"$0\" '" + settings.string() + "'\n";
    support::AppShelf shelf(site, folders.work() / "published");
    const auto first = shelf.make(folders.work() / "1", name, id, "1.0", "1", &test::signing(), script);
    row["download"] = shelf.publish(first, id, "1", "1.0").download;
    shelf.serveCatalog(nlohmann::json::array({row}));
    shelf.offer(id, {});

    const auto model = makeModel(SystemCalls::live(
        {}, background.executor(), kestrin::ui::Scheduler::executor(scheduler), test::hubBundleId));
    model->loadCatalog(false, true);
    settle();
    model->installAll();
    ASSERT_TRUE(runUntil([&] { return !model->isBusy(); }));
    const auto app = root() / (name + ".app");
    ASSERT_TRUE(model->card(id)->installed);
    ASSERT_EQ(model->card(id)->installed->url, app);

    model->setAutoUpdateApps(false);
    model->setAutoUpdateApps(true);
    platform::Defaults defaults(platform::Defaults::standardFolder());
    ASSERT_EQ(defaults.boolean(id, "SUAutomaticallyUpdate"), true);

    const auto second = shelf.make(folders.work() / "2", name, id, "1.1", "2", &test::signing(), script);
    shelf.offer(id, {shelf.publish(second, id, "2", "1.1").offer});
    // The app has run before, checks by itself, and its last check is long past: its first check
    // of this run is due as soon as the framework's pause after a launch ends.
    defaults.set(id, "SUHasLaunchedBefore", true);
    defaults.set(id, "SUEnableAutomaticChecks", true);
    defaults.set(id, "SULastCheckTime", "2001-01-01T00:00:00Z");
    const auto version = [&] { return platform::Bundle::open(app)->infoString("CFBundleVersion"); };
    {
        support::LaunchedApp running(app);
        const auto checked = fs::path(app.string() + ".checked");
        ASSERT_TRUE(support::eventually([&] { return fs::exists(checked); },
                                        platform::SPUUpdater::launchDelay + 60s));
        EXPECT_EQ(support::read(checked), "none");
        EXPECT_EQ(version(), "1") << "nothing changes while the app runs";
        ASSERT_TRUE(running.instance().terminate());
        ASSERT_TRUE(running.ends(30));
    }
    EXPECT_EQ(version(), "2");
    EXPECT_TRUE(CodeCheck::isOurs(app, id));
}

}  // namespace
}  // namespace porvalis
