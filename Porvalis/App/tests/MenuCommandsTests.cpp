/*
 * Checks the menu bar's commands against a model whose state the tests set: which entries stand in
 * the groups, which are enabled, and what running one does. The enabled state of the app commands
 * depends on the current app, taken from the detail page or else from the focused card, and on
 * what allows() says for it. Groups are a snapshot, so the tests ask for them again after a change
 * to the model. The last test merges them with the family's standard menus.
 */
#include "Porvalis/App/MenuCommands.h"

#include <gmock/gmock.h>

#include "KestrinUI/Menus/MenuMerge.h"
#include "KestrinUI/Menus/StandardMenus.h"
#include "Porvalis/App/MenuCommandsHandle.h"

#include "Porvalis/App/tests/SampleIds.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

using Action = PorvalisModel::MenuAction;
using test::idStrings::alpha;
using test::idStrings::beta;

class MenuCommandsTest : public test::ModelTest {
protected:
    std::unique_ptr<PorvalisModel> model;
    int settingsShown = 0;

    // Neither app has a download: the one not installed is "coming soon".
    MenuCommandsTest() {
        // Set in the constructor, so the catalog is in place before start() makes a model.
        shipped = [] { return test::catalogOf({alpha, beta}); };
    }

    // Makes a fresh model and lets the scan finish, so what install() placed beforehand is known
    // to the cards. A test that calls it again drops the earlier model, with its detail, focus and
    // filter.
    void start() {
        model = makeModel();
        model->rescan();
        settle();
    }
    MenuCommands commands(bool selfUpdates = true) {
        // The model is looked up at each call and not bound here, so these commands would also
        // reach a model made later. `selfUpdates` is captured by value, as the parameter is gone
        // by the time the function is asked.
        return MenuCommands({[this]() -> PorvalisModel& { return *model; }, [this] { ++settingsShown; },
                             [selfUpdates] { return selfUpdates; }});
    }
    // The result refers into `groups`. With a temporary, as in item(menus.groups(), "back").run(),
    // it holds until the end of that full expression; keeping the reference longer would leave it
    // dangling.
    static const MenuCommands::Item& item(const std::vector<MenuCommands::Group>& groups, const QString& id) {
        for (const auto& group : groups)
            for (const auto& entry : group.items)
                if (entry.id == id) return entry;
        // A missing entry ends the test with its id in the message, where a null result would have
        // to be checked at each use. Use has() to ask whether an entry is there.
        throw std::out_of_range(id.toStdString());
    }
    static bool has(const std::vector<MenuCommands::Group>& groups, const QString& id) {
        for (const auto& group : groups)
            for (const auto& entry : group.items)
                if (entry.id == id) return true;
        return false;
    }
};

TEST_F(MenuCommandsTest, AllowsFollowsTheCard) {
    install(alpha);
    start();
    // One row for each state of the installed alpha. Open gives way to Update as soon as one is
    // available, and Remove is refused while a job or an update is running, while Show in Finder
    // stays allowed throughout.
    const struct {
        const char* name;
        std::optional<JobState> job;
        std::optional<UpdateStatus> update;
        bool open, install, update_, show, remove;
    } cases[] = {
        {"installed", std::nullopt, std::nullopt, true, false, false, true, true},
        {"update available", std::nullopt, UpdateStatus::available("2.0"), false, false, true, true, true},
        {"update downloading", std::nullopt, UpdateStatus::downloading(0.5), false, false, false, true,
         false},
        {"update installing", std::nullopt, UpdateStatus::installing(), false, false, false, true, false},
        {"queued", JobState::queued(), std::nullopt, false, false, false, true, false},
        {"downloading", JobState::downloading(0.2), std::nullopt, false, false, false, true, false},
        {"verifying", JobState::verifying(), std::nullopt, false, false, false, true, false},
        {"installing", JobState::installing(), std::nullopt, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row keeps the job or update of the row before from reaching this
        // one.
        model = makeModel();
        model->rescan();
        settle();
        if (c.job) ModelAccess::setJob(*model, alpha, *c.job);
        if (c.update) ModelAccess::setUpdate(*model, alpha, *c.update);
        // The job and the update are set behind the model's back, so the cards have to be rebuilt
        // before allows() is asked about them.
        model->rebuildCards();
        EXPECT_EQ(model->allows(Action::open, alpha), c.open);
        EXPECT_EQ(model->allows(Action::install, alpha), c.install);
        EXPECT_EQ(model->allows(Action::update, alpha), c.update_);
        EXPECT_EQ(model->allows(Action::showInFinder, alpha), c.show);
        EXPECT_EQ(model->allows(Action::remove, alpha), c.remove);
    }
    EXPECT_FALSE(model->allows(Action::install, beta)) << "coming soon: no download";
    EXPECT_FALSE(model->allows(Action::showInFinder, beta));
    EXPECT_FALSE(model->allows(Action::remove, beta));
    // No app at all and an id outside the catalog are both answered with no, so a caller needs no
    // check of its own beforehand.
    EXPECT_FALSE(model->allows(Action::open, std::nullopt));
    EXPECT_FALSE(model->allows(Action::open, "com.quellmark.kestrin.unknown"));
}

TEST_F(MenuCommandsTest, TheCurrentAppAndTheSharedPlace) {
    install(alpha);
    start();
    auto menus = commands();
    EXPECT_EQ(menus.currentApp(), std::nullopt);
    auto groups = menus.groups();
    EXPECT_TRUE(has(groups, "install")) << "Install stands in the place without a current app";
    // The entries stay in the menu without a current app and are only disabled.
    for (const auto* id : {"open", "install", "showInFinder", "remove"})
        EXPECT_FALSE(item(groups, id).enabled) << id;

    // Both are set, to different apps, so that the result shows which one wins. The focus on beta
    // is kept and comes back once the detail is left below.
    model->setFocusedCard(beta);
    model->setDetail(alpha);
    EXPECT_EQ(menus.currentApp(), alpha) << "the detail page wins over the focus";
    EXPECT_TRUE(item(menus.groups(), "open").enabled);

    // Install and Update share one place: with an update for the current app, Update stands there
    // and Install is gone from the groups altogether.
    ModelAccess::setUpdate(*model, alpha, UpdateStatus::available("2.0"));
    model->rebuildCards();
    groups = menus.groups();
    EXPECT_TRUE(has(groups, "update"));
    EXPECT_FALSE(has(groups, "install"));
    EXPECT_EQ(item(groups, "update").shortcut, QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(item(groups, "remove").shortcut, QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    EXPECT_TRUE(item(groups, "updateAll").enabled);
    // Alpha is installed already and beta has no download, which leaves nothing for Install All,
    // although Update All has alpha to work on.
    EXPECT_FALSE(item(groups, "installAll").enabled) << "nothing can be installed";

    model->setDetail(std::nullopt);
    EXPECT_EQ(menus.currentApp(), beta);
    groups = menus.groups();
    EXPECT_TRUE(has(groups, "install"));
    EXPECT_FALSE(item(groups, "install").enabled) << "coming soon";
}

TEST_F(MenuCommandsTest, FiltersReturnToTheGridAndBackLeavesTheDetail) {
    start();
    auto menus = commands();
    EXPECT_FALSE(item(menus.groups(), "back").enabled);
    EXPECT_EQ(item(menus.groups(), "filter.updates").title, "Updates");
    model->setDetail(alpha);
    EXPECT_TRUE(item(menus.groups(), "back").enabled);
    item(menus.groups(), "back").run();
    EXPECT_EQ(model->detail(), std::nullopt);

    // The detail is opened again to show that choosing a filter leaves it too, and doesn't only
    // set the filter.
    model->setDetail(alpha);
    item(menus.groups(), "filter.installed").run();
    EXPECT_EQ(model->detail(), std::nullopt);
    EXPECT_EQ(model->filter(), GridLogic::Filter::installed);

    item(menus.groups(), "settings").run();
    EXPECT_EQ(settingsShown, 1);
    // Checking for updates of the hub itself depends on `selfUpdates`; checking those of the apps
    // doesn't, so it stays enabled with false.
    EXPECT_FALSE(item(commands(false).groups(), "checkForUpdates").enabled);
    EXPECT_TRUE(item(commands(false).groups(), "checkAppUpdates").enabled);
}

TEST_F(MenuCommandsTest, WebsiteOnlyOverHttpsAndSupportOnlyWithAnAddress) {
    const struct {
        const char* site;
        std::optional<QUrl> expected;
    } cases[] = {
        {"https://quellmark.example/porvalis", QUrl("https://quellmark.example/porvalis")},
        {"http://quellmark.example/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        // The context has to be replaced before start(), since the menus reach the owner's
        // settings only by way of the model made there.
        context = kestrin::ui::AppContext::make(
            test::hubBundleId, kestrin::AccentPair::orvey(),
            kestrin::OwnerConfig(platform::PropertyList::Dictionary{
                {"KSSiteURL", platform::PropertyList{std::string(c.site)}},
                {"KSSupportEmail", platform::PropertyList{std::string("help@quellmark.example")}}}),
            {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
        start();
        auto menus = commands();
        EXPECT_EQ(menus.siteURL(), c.expected);
        EXPECT_EQ(item(menus.groups(), "website").enabled, c.expected.has_value());
        EXPECT_TRUE(item(menus.groups(), "support").enabled);
        // Clears what was recorded so far, so the count below belongs to this one run of the
        // command.
        system.clear();
        // Run even when the entry is disabled: for an address that is refused, the command itself
        // must open nothing, whatever the menu shows.
        item(menus.groups(), "website").run();
        EXPECT_EQ(system.recorded().size(), c.expected ? 1u : 0u);
    }
    // With neither key in the dictionary, both entries are disabled. In the table above the
    // support address was set in each row, so only the website changed.
    context =
        kestrin::ui::AppContext::make(test::hubBundleId, kestrin::AccentPair::orvey(),
                                      kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
                                      {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    start();
    EXPECT_FALSE(item(commands().groups(), "support").enabled);
    EXPECT_FALSE(item(commands().groups(), "website").enabled);
}

// A separator stands only between entries: none opens or ends a menu of the hub's bar.
TEST_F(MenuCommandsTest, SeparatorsStandBetweenEntries) {
    start();
    const auto menus = commands();
    const MenuCommandsHandle handle(menus, kestrin::ui::MacCalls{});
    const auto family = kestrin::ui::StandardMenus::mainMenu("Porvalis", [] {}, std::nullopt, {});
    for (const auto& menu : kestrin::ui::MenuMerge::merge(family->entries(), handle.groups())) {
        SCOPED_TRACE(menu.title.toStdString());
        // Has to stop the test here, as front() and back() on an empty menu would be undefined.
        ASSERT_FALSE(menu.items.empty());
        EXPECT_NE(menu.items.front().kind, kestrin::ui::MenuMerge::Item::Kind::separator);
        EXPECT_NE(menu.items.back().kind, kestrin::ui::MenuMerge::Item::Kind::separator);
    }
}

}  // namespace
}  // namespace porvalis
