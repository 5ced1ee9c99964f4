#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Removal/AppControl.h"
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

    const auto model = makeModel(
        SystemCalls::live({}, background.executor(), Scheduler::executor(scheduler), test::hubBundleId));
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

}  // namespace
}  // namespace porvalis
