#include <gmock/gmock.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusReply>
#include <csignal>
#include <future>

#include "BuildSettings.h"
#include "Platform/Workspace/RunningApplication.h"
#include "tests/acceptance/Desktop.h"
#include "tests/acceptance/FakeNotificationServer.h"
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

const std::string sampleId = "com.quellmark.kestrin.sample";

// Calls the hub's scripting interface; the reply or its error.
QDBusMessage intents(const std::string& bundleId, const QString& method, const QVariantList& arguments = {}) {
    const auto name = QString::fromStdString(bundleId);
    auto call =
        QDBusMessage::createMethodCall(name, QStringLiteral("/"), name + QStringLiteral(".Intents"), method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
}

// The (id, name) pairs of an a(ss) reply.
std::vector<std::pair<std::string, std::string>> pairs(const QDBusMessage& reply) {
    std::vector<std::pair<std::string, std::string>> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return found;
    const auto argument = reply.arguments().front().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString id, name;
        argument.beginStructure();
        argument >> id >> name;
        argument.endStructure();
        found.emplace_back(id.toStdString(), name.toStdString());
    }
    argument.endArray();
    return found;
}

std::string buildOf(const fs::path& app) {
    return support::samples::versionOf(app);
}

bool sampleRuns(const fs::path& app) {
    for (const auto& instance : platform::RunningApplication::withBundleIdentifier(sampleId))
        if (!instance.isTerminated() &&
            fs::weakly_canonical(instance.bundleURL()) == fs::weakly_canonical(app))
            return true;
    return false;
}

void endSample(const fs::path& app) {
    for (const auto& instance : platform::RunningApplication::withBundleIdentifier(sampleId))
        if (fs::weakly_canonical(instance.bundleURL()) == fs::weakly_canonical(app))
            ::kill(instance.processIdentifier(), SIGTERM);
}

// The built hub, started from a copy pointed at the local site in a scratch home, with a sample
// app in ~/Applications whose feed offers build 2: the catalog comes from the site, the scripting
// actions answer and open the app, and only the notification server's own "Update" answer
// updates it. Screenshots of the main window in both looks.
TEST(ShellEndToEnd, CatalogScriptingAndTheUpdateNotification) {
    support::TestSite site;
    const support::TempDir work;
    support::AppShelf shelf(site, work.path() / "published");
    const fs::path applications = fs::path(std::getenv("HOME")) / "Applications";
    // Both builds are sealed by the maker: the hub opens and updates a copy only while its seal holds.
    const support::TestSigning signing(work.path() / "signing", std::string(build::teamIdentifier));
    const auto sample = shelf.make(applications, "Sample", sampleId, "1.0", "1", &signing);
    const auto buildTwo = shelf.make(work.path() / "two", "Sample", sampleId, "2.0", "2", &signing);
    const auto published = shelf.publish(buildTwo, sampleId, "2", "2.0");
    // The feed answers once the app has been opened: a card offering an update cannot be opened
    // by the scripting action, and the launch's check must not find build 2 before.
    std::promise<void> opened;
    const struct Release {
        std::promise<void>& promise;
        ~Release() {
            try {
                promise.set_value();
            } catch (const std::future_error&) {
            }
        }
    } release{opened};
    site.route(support::AppShelf::feedPath(sampleId),
               [feed = support::samples::feedOf({published.offer}), answer = opened.get_future().share()](
                   const httplib::Request&, httplib::Response& response) {
                   answer.wait();
                   response.set_content(feed, "application/xml");
               });
    shelf.serveCatalog(nlohmann::json::array({{{"id", sampleId}, {"name", "Sample"}, {"build", 1}}}));
    const auto archivePath = "/downloads/" + sampleId + "-2.zip";

    porvalis::test::FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.registered());
    const support::HubBundle hub(PORVALIS_APP_DIR, work.path() / "hub", site);
    hub.setAnchors(signing.anchors());
    const auto bundleId = hub.identifier();
    HubProcess process(hub.executable(), work.path() / "hub.log");
    ASSERT_TRUE(waitForBusName(QString::fromStdString(bundleId))) << process.output();

    // The catalog is fetched from the site and the scripting actions list its rows.
    ASSERT_TRUE(waitFor([&] { return site.hits(support::AppShelf::catalogPath()) > 0; })) << process.output();
    ASSERT_TRUE(waitFor([&] {
        return pairs(intents(bundleId, QStringLiteral("SuggestedApps"))) ==
               std::vector<std::pair<std::string, std::string>>{{sampleId, "Sample"}};
    })) << process.output();

    const auto window = waitForWindow(process.pid(), "Porvalis");
    ASSERT_TRUE(window) << process.output();
    EXPECT_TRUE(screenshot(*window, fs::path(PORVALIS_SCREENSHOTS_DIR) / "shell-main-light.png"));

    // OpenApp answers the app's name and the app runs.
    const auto openedApp = intents(bundleId, QStringLiteral("OpenApp"), {QString::fromStdString(sampleId)});
    ASSERT_EQ(openedApp.type(), QDBusMessage::ReplyMessage) << openedApp.errorMessage().toStdString();
    EXPECT_EQ(openedApp.arguments().value(0).toString(), QStringLiteral("Sample"));
    ASSERT_TRUE(waitFor([&] { return fs::exists(applications / "Sample.app.ready"); })) << process.output();
    EXPECT_TRUE(sampleRuns(sample));
    // A running app would be updated only after the user confirms: the test ends it first.
    endSample(sample);
    ASSERT_TRUE(waitFor([&] { return !sampleRuns(sample); }));

    // The launch's check, answered now, finds build 2 and posts the update notification with its
    // Update action.
    opened.set_value();
    ASSERT_TRUE(waitFor([&] { return !notifications.notified().empty(); })) << process.output();
    const auto posted = notifications.notified().back();
    EXPECT_THAT(posted.actions, ::testing::Contains(QStringLiteral("porvalis.update.now")));

    // The answer forged from another connection changes nothing; the hub has handled it once it
    // answers a later call on the same connection.
    notifications.invoke(posted.id, QStringLiteral("porvalis.update.now"), QStringLiteral("forger"));
    intents(bundleId, QStringLiteral("SuggestedApps"));
    EXPECT_EQ(site.hits(archivePath), 0);
    EXPECT_EQ(buildOf(sample), "1");

    // The server's own answer updates the app to build 2.
    notifications.invoke(posted.id, QStringLiteral("porvalis.update.now"));
    ASSERT_TRUE(waitFor([&] { return buildOf(sample) == "2"; })) << process.output();
    EXPECT_EQ(site.hits(archivePath), 1) << "the forged answer fetched nothing";
    // Quitting while the update still ends would ask first: the hub has logged the end and
    // answered a call after it.
    ASSERT_TRUE(waitFor([&] { return process.output().find("update: installed") != std::string::npos; }));
    intents(bundleId, QStringLiteral("SuggestedApps"));
    EXPECT_TRUE(process.quit()) << process.output();
    EXPECT_EQ(process.caught(), "");

    // The same window in the dark look, as the desktop portal tells it.
    QProcess portal;
    portal.start(QStringLiteral(PORVALIS_FAKE_PORTAL), {QStringLiteral("dark")});
    ASSERT_TRUE(waitFor([&] {
        portal.waitForReadyRead(10);
        return portal.peek(64).contains("ready");
    }));
    HubProcess dark(hub.executable(), work.path() / "dark.log");
    const auto darkWindow = waitForWindow(dark.pid(), "Porvalis");
    ASSERT_TRUE(darkWindow) << dark.output();
    ASSERT_TRUE(waitFor([&] {
        return pairs(intents(bundleId, QStringLiteral("SuggestedApps"))) ==
               std::vector<std::pair<std::string, std::string>>{{sampleId, "Sample"}};
    }));
    EXPECT_TRUE(screenshot(*darkWindow, fs::path(PORVALIS_SCREENSHOTS_DIR) / "shell-main-dark.png"));
    EXPECT_TRUE(dark.quit()) << dark.output();
    EXPECT_EQ(dark.caught(), "");
    portal.kill();
    portal.waitForFinished();
}

}  // namespace
}  // namespace acceptance
