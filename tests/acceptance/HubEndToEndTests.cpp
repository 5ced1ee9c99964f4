#include <gmock/gmock.h>

#include <csignal>

#include "BuildSettings.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/Trash.h"
#include "Platform/Workspace/RunningApplication.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/acceptance/AccessibilityTree.h"
#include "tests/acceptance/Desktop.h"
#include "tests/acceptance/FakeNotificationServer.h"
#include "tests/acceptance/FakeTrayHost.h"
#include "tests/acceptance/HubProcess.h"
#include "tests/support/AppShelf.h"
#include "tests/support/Files.h"
#include "tests/support/HubBundle.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;
using Node = AccessibilityTree::Node;

const std::string alphaId = "com.quellmark.kestrin.alpha";
const std::string betaId = "com.quellmark.kestrin.beta";

// Every file of `app` with its bytes and links with their targets, by relative path.
std::map<std::string, std::string> contents(const fs::path& app) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        const auto relative = fs::relative(entry.path(), app).string();
        if (entry.is_symlink())
            found[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            found[relative] = support::read(entry.path());
    }
    return found;
}

// The app lies in the install root validly sealed by the maker's team and notarized, holding
// exactly the files that were published.
::testing::AssertionResult sealedAndIntact(const fs::path& app, const std::string& id,
                                           const fs::path& published) {
    try {
        porvalis::CodeCheck::verify(app, id, porvalis::CodeCheck::Policy::release);
    } catch (const porvalis::CodeCheck::Failure& failure) {
        return ::testing::AssertionFailure() << app << " does not pass the checks: " << failure.what();
    }
    if (contents(app) != contents(published))
        return ::testing::AssertionFailure() << app << " differs from what was published";
    return ::testing::AssertionSuccess();
}

bool runsFrom(const std::string& id, const fs::path& app) {
    for (const auto& instance : platform::RunningApplication::withBundleIdentifier(id))
        if (!instance.isTerminated() &&
            fs::weakly_canonical(instance.bundleURL()) == fs::weakly_canonical(app))
            return true;
    return false;
}

QProcessEnvironment readable() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}

bool onScreen(const Node& node) {
    return node.extents.width() > 0 && node.extents.height() > 0;
}

// The hub on a display, a session bus with a tray host and a notification server, and the
// accessibility bus, driven as a user drives it: the catalog's two sealed apps on the local site,
// Alpha's feed offering 1.1.
class HubEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // What lies in the machine's Applications folder is left alone: with anything there the test
        // stops.
        // The hub run as root installs into that folder (root may write it), else into the scratch
        // home's; the test takes away what it put there, and the folder too when it made it.
        const auto system = porvalis::InstallRoot::system();
        std::error_code ignored;
        if (fs::exists(system) && !fs::is_empty(system, ignored))
            GTEST_SKIP() << system << " is not empty: the test leaves it alone";
        madeSystemFolder = !fs::exists(system);
        root =
            porvalis::InstallRoot::choose(std::nullopt, porvalis::InstallRoot::system(),
                                          porvalis::InstallRoot::user(), &porvalis::InstallRoot::takesApps);
        signing.install();
        alphaOne = shelf.make(work.path() / "alpha-1", "Alpha", alphaId, "1.0", "1", &signing);
        alphaNew = shelf.make(work.path() / "alpha-2", "Alpha", alphaId, "1.1", "2", &signing);
        const auto beta = shelf.make(work.path() / "beta-1", "Beta", betaId, "1.0", "1", &signing);
        const auto alphaDownload = shelf.publish(alphaOne, alphaId, "1", "1.0");
        const auto alphaUpdate = shelf.publish(alphaNew, alphaId, "2", "1.1");
        const auto betaDownload = shelf.publish(beta, betaId, "1", "1.0");
        shelf.offer(alphaId, {alphaUpdate.offer});
        shelf.offer(betaId, {});
        shelf.serveCatalog(nlohmann::json::array({{{"id", alphaId},
                                                   {"name", "Alpha"},
                                                   {"build", 1},
                                                   {"version", "1.0"},
                                                   {"download", alphaDownload.download}},
                                                  {{"id", betaId},
                                                   {"name", "Beta"},
                                                   {"build", 1},
                                                   {"version", "1.0"},
                                                   {"download", betaDownload.download}}}));

        ASSERT_TRUE(notifications.registered());
        ASSERT_TRUE(tray.registered());
        // Without a display name the windows are titled with the bundle's name, as the header is.
        hub.setInfo(
            {{"KSCatalogURL", support::TestSite::url(support::AppShelf::catalogPath()).absoluteString()},
             {"KSSiteURL", support::TestSite::url("/").absoluteString()},
             {"CFBundleDisplayName", ""}});
        hub.setAnchors(signing.anchors());
        prepare();
        process.emplace(hub.executable(), work.path() / "hub.log", environment());
        const auto found = waitForWindow(process->pid(), "Porvalis");
        ASSERT_TRUE(found) << process->output();
        window = *found;
        ASSERT_TRUE(tree.connected());
    }

    void TearDown() override {
        if (process) {
            EXPECT_EQ(process->caught(), "");
            process.reset();
        }
        // A sample app the test opened does not outlive it.
        for (const auto& id : {alphaId, betaId})
            for (const auto& instance : platform::RunningApplication::withBundleIdentifier(id))
                if (!root.empty() && instance.bundleURL().string().starts_with(root.string()))
                    ::kill(instance.processIdentifier(), SIGKILL);
        // What the test installed in the machine's folder goes, and the folder with it when empty;
        // nothing else there is touched.
        if (root == porvalis::InstallRoot::system()) {
            std::error_code ignored;
            // The apps, their marks and the update framework's lock files beside them.
            std::vector<fs::path> ours;
            for (const auto& entry : fs::directory_iterator(root, ignored)) {
                const auto name = entry.path().filename().string();
                if (name.find("Alpha.app") != std::string::npos || name.find("Beta.app") != std::string::npos)
                    ours.push_back(entry.path());
            }
            for (const auto& item : ours) fs::remove_all(item, ignored);
            if (madeSystemFolder) fs::remove(root, ignored);
        }
        // The trash, which may be the top of the machine's volume, keeps nothing of the test.
        if (!trash.empty()) {
            std::error_code ignored;
            fs::remove_all(trash / "files" / "Alpha.app", ignored);
            fs::remove(trash / "info" / "Alpha.app.trashinfo", ignored);
        }
    }

    // Changes the hub's copy before it starts.
    virtual void prepare() {}
    // What the hub's process gets beyond this one's environment.
    virtual QProcessEnvironment environment() const { return readable(); }

    qint64 pid() const { return process->pid(); }
    fs::path installed(const std::string& name) const { return root / (name + ".app"); }

    // The element of the card of `app` that `match` takes.
    std::optional<Node> inCard(const QString& app, const std::function<bool(const Node&)>& match) const {
        return tree.waitFor(pid(), [&](const Node& node) {
            if (!onScreen(node) || !match(node)) return false;
            for (const auto& card : tree.nodes(pid()))
                if (card.name == app && card.role == QLatin1String("panel") &&
                    card.extents.contains(node.centre()))
                    return true;
            return false;
        });
    }
    std::optional<Node> named(const QString& name) const {
        return tree.waitFor(pid(), [&](const Node& node) { return node.name == name && onScreen(node); });
    }
    std::optional<Node> button(const QString& name) const {
        return tree.waitFor(pid(), [&](const Node& node) {
            return node.name == name && node.role == QLatin1String("push button") && onScreen(node);
        });
    }
    // Whether no element named `name` shows within the wait.
    bool gone(const QString& name) const {
        return waitFor([&] {
            const auto nodes = tree.nodes(pid());
            return std::none_of(nodes.begin(), nodes.end(),
                                [&](const Node& node) { return node.name == name && onScreen(node); });
        });
    }
    // Opens the status menu through the tray item, as the tray host does on a click, unless it shows.
    ::testing::AssertionResult showStatusMenu() {
        const auto shown = [&] {
            for (const auto& node : tree.nodes(pid()))
                if (node.role == QLatin1String("frame") && node.name.isEmpty() && onScreen(node)) return true;
            return false;
        };
        if (shown()) return ::testing::AssertionSuccess();
        if (!waitFor([&] { return !tray.items().isEmpty(); }))
            return ::testing::AssertionFailure() << "no tray item registered";
        if (!tray.activate(tray.items().front(), 1200, 10))
            return ::testing::AssertionFailure() << "the tray item refused the click";
        if (!waitFor(shown)) return ::testing::AssertionFailure() << "the status menu did not show";
        return ::testing::AssertionSuccess();
    }
    void shoot(const std::string& name, const std::string& of = {}) const {
        EXPECT_TRUE(screenshot(of.empty() ? window : of,
                               fs::path(PORVALIS_SCREENSHOTS_DIR) / ("hub-" + name + ".png")));
    }

    support::TestSite site;
    const support::TempDir work;
    support::TestSigning signing{work.path() / "signing", std::string(build::teamIdentifier)};
    support::AppShelf shelf{site, work.path() / "published"};
    fs::path root;
    bool madeSystemFolder = false;
    fs::path trash;
    fs::path alphaOne, alphaNew;
    porvalis::test::FakeNotificationServer notifications;
    FakeTrayHost tray;
    support::HubBundle hub{PORVALIS_APP_DIR, work.path() / "hub", site};
    std::optional<HubProcess> process;
    std::string window;
    AccessibilityTree tree;
};

TEST_F(HubEndToEnd, InstallsOpensUpdatesAndRemovesAnApp) {
    // The cards show the catalog's apps, not installed.
    ASSERT_TRUE(inCard("Alpha", [](const Node& node) { return node.name == "Not installed"; }))
        << process->output() << tree.describe(pid());
    ASSERT_TRUE(inCard("Beta", [](const Node& node) { return node.name == "Not installed"; }));
    shoot("1-not-installed");

    // Alpha's page shows its Install from the first look, and the grid's Install All stays on the
    // grid.
    ASSERT_TRUE(button("Install All")) << tree.describe(pid());
    const auto card = inCard("Alpha", [](const Node& node) {
        return node.role == QLatin1String("push button") && node.name == "Alpha";
    });
    ASSERT_TRUE(card);
    ASSERT_TRUE(AccessibilityTree::click(*card));
    const auto install = button("Install Alpha");
    ASSERT_TRUE(install) << process->output() << tree.describe(pid());
    EXPECT_TRUE(gone("Install All")) << tree.describe(pid());
    shoot("2-detail-not-installed");

    // Install from the page: the app lies sealed and intact in the install root, the page offers
    // Open, and back on the grid its card says so.
    ASSERT_TRUE(AccessibilityTree::click(*install));
    ASSERT_TRUE(button("Open Alpha")) << process->output() << tree.describe(pid());
    EXPECT_TRUE(sealedAndIntact(installed("Alpha"), alphaId, alphaOne));
    EXPECT_FALSE(fs::exists(installed("Beta")));
    shoot("2-detail-installed");
    const auto back = button("Back to all apps");
    ASSERT_TRUE(back) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*back));
    ASSERT_TRUE(inCard("Alpha", [](const Node& node) { return node.name == "Version 1.0"; }))
        << process->output() << tree.describe(pid());
    ASSERT_TRUE(button("Install All")) << "Beta can still be installed";
    shoot("2-installed");

    // Open: the app runs.
    const auto open = inCard("Alpha", [](const Node& node) {
        return node.role == QLatin1String("push button") && node.name.startsWith("Open");
    });
    ASSERT_TRUE(open);
    ASSERT_TRUE(AccessibilityTree::click(*open));
    ASSERT_TRUE(waitFor([&] { return fs::exists(installed("Alpha").string() + ".ready"); }))
        << process->output();
    EXPECT_TRUE(runsFrom(alphaId, installed("Alpha")));
    shoot("3-opened");

    // The status menu's Check finds the update.
    ASSERT_TRUE(showStatusMenu()) << process->output();
    const auto check = named("Check for Updates");
    ASSERT_TRUE(check);
    ASSERT_TRUE(AccessibilityTree::click(*check));
    ASSERT_TRUE(named("1 update ready")) << process->output() << tree.describe(pid());
    shoot("4-update-ready", "root");

    // The card's Update asks to quit the running app; "Quit and Update" installs 1.1 and opens it
    // again, and the status menu says every app is up to date.
    const auto ready = installed("Alpha").string() + ".ready";
    fs::remove(ready);
    const auto update = inCard("Alpha", [](const Node& node) {
        return node.role == QLatin1String("push button") && node.name.startsWith("Update");
    });
    ASSERT_TRUE(update) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*update));
    const auto quitAndUpdate = named("Quit and Update");
    ASSERT_TRUE(quitAndUpdate) << process->output() << tree.describe(pid());
    shoot("5-quit-and-update");
    ASSERT_TRUE(AccessibilityTree::click(*quitAndUpdate));
    ASSERT_TRUE(waitFor([&] { return support::samples::versionOf(installed("Alpha")) == "2"; }))
        << process->output() << tree.describe(pid());
    ASSERT_TRUE(waitFor([&] { return fs::exists(ready); })) << process->output();
    EXPECT_TRUE(runsFrom(alphaId, installed("Alpha")));
    EXPECT_TRUE(sealedAndIntact(installed("Alpha"), alphaId, alphaNew));
    ASSERT_TRUE(showStatusMenu()) << process->output();
    ASSERT_TRUE(named("All apps are up to date")) << process->output() << tree.describe(pid());
    shoot("6-updated", "root");

    // More, "Remove…", "Quit and Move to Trash": the app is in the Trash with its .trashinfo, and
    // its card offers it again.
    trash = platform::trashFolder(installed("Alpha")).value_or(fs::path());
    ASSERT_FALSE(trash.empty());
    const auto more = inCard("Alpha", [](const Node& node) { return node.name == "More"; });
    ASSERT_TRUE(more) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*more));
    const auto remove = named("Remove…");
    ASSERT_TRUE(remove) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*remove));
    const auto moveToTrash = named("Quit and Move to Trash");
    ASSERT_TRUE(moveToTrash) << process->output() << tree.describe(pid());
    shoot("7-quit-and-move-to-trash");
    ASSERT_TRUE(AccessibilityTree::click(*moveToTrash));
    ASSERT_TRUE(waitFor([&] { return fs::exists(trash / "files" / "Alpha.app"); }))
        << process->output() << tree.describe(pid());
    EXPECT_TRUE(fs::exists(trash / "info" / "Alpha.app.trashinfo"));
    EXPECT_FALSE(fs::exists(installed("Alpha")));
    ASSERT_TRUE(inCard("Alpha", [](const Node& node) { return node.name == "Not installed"; }))
        << process->output() << tree.describe(pid());
    shoot("8-removed");
}

// The same hub with its maker's site out of reach.
class HubOffline : public HubEndToEnd {
protected:
    void prepare() override { hub.cutOffSite(); }
};

TEST_F(HubOffline, TheFirstRunShowsTheShippedCardsAndSaysTheCheckFailed) {
    const QString failed = QStringLiteral("Couldn't check for updates. Your computer seems to be offline.");
    ASSERT_TRUE(named(failed)) << process->output() << tree.describe(pid());
    ASSERT_TRUE(button("Check Again")) << tree.describe(pid());
    EXPECT_TRUE(gone("Install All"));
    // The start catalog's cards show: the last good copy, or the shipped one on a first run.
    EXPECT_TRUE(named("Not installed")) << tree.describe(pid());
    shoot("offline-first-run");

    // Checking again still fails, and the status menu says so too.
    ASSERT_TRUE(AccessibilityTree::click(*button("Check Again")));
    ASSERT_TRUE(button("Check Again")) << process->output() << tree.describe(pid());
    ASSERT_TRUE(showStatusMenu()) << process->output();
    const auto lines = [&] {
        int count = 0;
        for (const auto& node : tree.nodes(pid())) count += node.name == failed && onScreen(node) ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(waitFor([&] { return lines() == 2; })) << tree.describe(pid());
    shoot("offline-status-menu", "root");
}

// The same hub for a user whose desktop speaks German.
class HubInGerman : public HubEndToEnd {
protected:
    QProcessEnvironment environment() const override {
        auto german = readable();
        german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        return german;
    }
};

// The hub has English texts only, so every text is English, the family kit's menus and About tab
// included.
TEST_F(HubInGerman, EveryTextIsEnglish) {
    const auto menu = [&](const QString& title) {
        return tree.waitFor(pid(), [&](const Node& node) {
            return node.name == title && node.role.contains(QLatin1String("menu")) && onScreen(node);
        });
    };
    ASSERT_TRUE(menu("File")) << tree.describe(pid());
    EXPECT_TRUE(gone("Ablage"));
    const auto application = menu("Porvalis");
    ASSERT_TRUE(application) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*application));
    // The application menu's entry, not the status menu's button of the same name.
    const auto settings = tree.waitFor(pid(), [&](const Node& node) {
        return node.name == QStringLiteral("Settings…") && node.role.contains(QLatin1String("menu item")) &&
               onScreen(node);
    });
    ASSERT_TRUE(settings) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*settings));
    const auto about = named("About");
    ASSERT_TRUE(about) << tree.describe(pid());
    ASSERT_TRUE(AccessibilityTree::click(*about));

    EXPECT_TRUE(button(QStringLiteral("Send a report"))) << tree.describe(pid());
    shoot("german-about", "root");
}

}  // namespace
}  // namespace acceptance
