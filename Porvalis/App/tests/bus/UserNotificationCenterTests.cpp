#include "Platform/Desktop/Bus/UserNotificationCenter.h"

#include <gmock/gmock.h>

#include <QProcess>
#include <QSignalSpy>
#include <memory>

#include "Platform/Defaults/Defaults.h"
#include "tests/acceptance/FakeNotificationServer.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

using platform::UserNotificationCenter;
using test::FakeNotificationServer;

constexpr int wait = 10000;

// The calls one connection makes to the bus itself, as a monitor of the bus (dbus-monitor) sees
// them.
class DriverCalls {
public:
    explicit DriverCalls(QString sender) : sender_(std::move(sender)) {
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--session"), QStringLiteral("--profile"),
                        QStringLiteral("type='method_call',destination='org.freedesktop.DBus'")});
        // The bus takes the monitor's names away once it watches.
        EXPECT_TRUE(readUntil(QStringLiteral("\tNameLost\n")));
    }
    ~DriverCalls() {
        monitor_.kill();
        monitor_.waitForFinished();
    }

    // The calls made so far; a call from another connection marks how far the monitor has come.
    int count() {
        auto marker = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("marker"));
        marker.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        EXPECT_TRUE(readUntil(QLatin1Char('\t') + marker.baseService() + QLatin1Char('\t')));
        // Profile lines: type, time, serial, sender, destination, ...
        int calls = 0;
        for (const auto& line : output_.split(QLatin1Char('\n')))
            calls +=
                line.startsWith(QLatin1String("mc\t")) && line.section(QLatin1Char('\t'), 3, 3) == sender_;
        return calls;
    }

private:
    bool readUntil(const QString& text) {
        while (!output_.contains(text)) {
            if (!monitor_.waitForReadyRead(wait)) return false;
            output_ += QString::fromUtf8(monitor_.readAllStandardOutput());
        }
        return true;
    }

    QString sender_;
    QProcess monitor_;
    QString output_;
};

class NotificationCenterBus : public ::testing::Test {
protected:
    UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("Porvalis"),
                                  QStringLiteral("com.quellmark.kestrin.porvalis")};
    std::vector<UserNotificationCenter::Response> responses;

    NotificationCenterBus() {
        center.setCategories({{"porvalis.update", {{"porvalis.update.now", "Update"}}}});
        center.onResponse = [this](const UserNotificationCenter::Response& response) {
            responses.push_back(response);
        };
    }

    // Posts and waits for the post to end; answers whether it reached the server.
    bool add(const std::string& identifier, const std::string& appId) {
        QSignalSpy finished(&center, &UserNotificationCenter::addFinished);
        center.add(identifier,
                   {"Alpha 2.0 is ready", "Update <b>it</b> & go", "porvalis.update", {{"id", appId}}});
        EXPECT_TRUE(finished.wait(wait));
        return !finished.isEmpty() && finished.front().at(1).toBool();
    }

    bool waitForResponses(std::size_t count) {
        QSignalSpy never(&center, &QObject::destroyed);
        for (int turn = 0; turn < 100 && responses.size() < count; ++turn) never.wait(100);
        return responses.size() >= count;
    }
};

TEST_F(NotificationCenterBus, NotifyCarriesTheCategorysActionsAndReplacesARepeatedIdentifier) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    ASSERT_TRUE(add("update.a.2.0", "a"));
    ASSERT_EQ(server.notified().size(), 1u);
    const auto first = server.notified().front();
    EXPECT_EQ(first.appName, "Porvalis");
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.icon, "com.quellmark.kestrin.porvalis");
    EXPECT_EQ(first.summary, "Alpha 2.0 is ready");
    EXPECT_EQ(first.body, "Update &lt;b&gt;it&lt;/b&gt; &amp; go");
    EXPECT_EQ(first.actions, (QStringList{"default", "Porvalis", "porvalis.update.now", "Update"}));
    EXPECT_EQ(first.hints.value("desktop-entry").toString(), "com.quellmark.kestrin.porvalis");

    ASSERT_TRUE(add("update.a.2.0", "a"));
    ASSERT_TRUE(add("update.b.1.0", "b"));
    ASSERT_EQ(server.notified().size(), 3u);
    EXPECT_EQ(server.notified()[1].replacesId, first.id);
    EXPECT_EQ(server.notified()[2].replacesId, 0u);
}

// A removed notification leaves the screen: one shown, and one whose post was still under way;
// an identifier that shows nothing (never posted, or removed already) closes nothing.
TEST_F(NotificationCenterBus, RemoveClosesOnlyWhatItsIdentifierShows) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    ASSERT_TRUE(add("update.a.2.0", "a"));
    ASSERT_TRUE(add("update.a.b.1.0", "a.b"));
    QSignalSpy closed(&server, &FakeNotificationServer::closedChanged);
    center.remove("update.a.2.0");
    center.remove("update.a.2.0");
    center.remove("update.c.1.0");
    ASSERT_TRUE(closed.wait(wait));
    EXPECT_THAT(server.closed(), testing::ElementsAre(server.notified()[0].id));

    QSignalSpy finished(&center, &UserNotificationCenter::addFinished);
    center.add("update.d.3.0", {"Delta 3.0 is ready", "", "porvalis.update", {{"id", "d"}}});
    center.remove("update.d.3.0");
    // The bus's answers come in later turns of the loop, so the removal meets the post under way.
    ASSERT_TRUE(finished.wait(wait));
    EXPECT_FALSE(finished.front().at(1).toBool());
    EXPECT_EQ(server.notified().size(), 2u) << "withdrawn before it was sent";
    closed.clear();
    center.remove("update.a.b.1.0");
    ASSERT_TRUE(closed.wait(wait));
    EXPECT_EQ(server.closed().back(), server.notified()[1].id);
}

// A server sends a click only to the connection that posted the notification: a later run takes
// down what an earlier run left up while the server that showed it still runs, answers none of it,
// and tells what was up, for the caller to post anew what still holds. Ids another server gave are
// never closed, since the same id names another notification there.
TEST_F(NotificationCenterBus, ALaterRunTakesDownWhatAnEarlierRunLeftUp) {
    using Earlier = std::map<std::string, std::map<std::string, std::string>>;
    const support::TempDir folder;
    const platform::Defaults defaults(folder.path());
    Earlier earlier;
    const auto run = [&] {
        auto made = std::make_unique<UserNotificationCenter>(QDBusConnection::sessionBus(),
                                                             QStringLiteral("Porvalis"), QStringLiteral("p"));
        made->setCategories({{"porvalis.update", {{"porvalis.update.now", "Update"}}}});
        earlier = made->keepShownIn(defaults, "com.quellmark.kestrin.porvalis", "shownNotifications");
        made->onResponse = [this](const UserNotificationCenter::Response& response) {
            responses.push_back(response);
        };
        return made;
    };
    const auto post = [](UserNotificationCenter& to, const std::string& identifier,
                         const std::string& appId) {
        QSignalSpy finished(&to, &UserNotificationCenter::addFinished);
        to.add(identifier, {"Ready", "Update it", "porvalis.update", {{"id", appId}}});
        return finished.wait(wait) && finished.front().at(1).toBool();
    };
    auto server = std::make_unique<FakeNotificationServer>();
    ASSERT_TRUE(server->registered());
    {
        const auto first = run();
        EXPECT_THAT(earlier, testing::IsEmpty());
        ASSERT_TRUE(post(*first, "update.a.2.0", "a"));
        ASSERT_TRUE(post(*first, "update.b.1.0", "b"));
        ASSERT_TRUE(post(*first, "update.c.1.0", "c"));
        server->close(server->notified()[2].id);
        ASSERT_TRUE(post(*first, "update.d.1.0", "d")) << "a round trip: the close has arrived";
    }
    const auto a = server->notified()[0].id;
    const auto b = server->notified()[1].id;
    const auto d = server->notified()[3].id;
    {
        const auto later = run();
        EXPECT_EQ(earlier, (Earlier{{"update.a.2.0", {{"id", "a"}}},
                                    {"update.b.1.0", {{"id", "b"}}},
                                    {"update.d.1.0", {{"id", "d"}}}}))
            << "one the user closed is not told";
        server->invoke(b, "porvalis.update.now");
        later->remove("update.a.2.0");
        ASSERT_TRUE(post(*later, "update.e.1.0", "e")) << "a round trip behind the closes and the click";
        EXPECT_THAT(server->closed(), testing::UnorderedElementsAre(a, b, d));
        EXPECT_THAT(responses, testing::IsEmpty()) << "an earlier run's notification answers nothing";
        EXPECT_EQ(server->notified().back().replacesId, 0u);
    }

    // Another server owns the name now, its ids its own.
    server.reset();
    FakeNotificationServer next({QStringLiteral("actions")}, QStringLiteral("fake-notifications-next"));
    ASSERT_TRUE(next.registered());
    const auto later = run();
    EXPECT_EQ(earlier, (Earlier{{"update.e.1.0", {{"id", "e"}}}}));
    later->remove("update.e.1.0");
    ASSERT_TRUE(post(*later, "update.e.1.0", "e")) << "a round trip behind the removal";
    EXPECT_THAT(next.closed(), testing::IsEmpty());
    EXPECT_EQ(next.notified().front().replacesId, 0u) << "the earlier server's id is not replaced here";
}

TEST_F(NotificationCenterBus, NothingIsPostedWithoutAServerThatListsActions) {
    EXPECT_FALSE(add("update.a.2.0", "a")) << "no server";
    FakeNotificationServer server({QStringLiteral("body")});
    ASSERT_TRUE(server.registered());
    EXPECT_FALSE(add("update.a.2.0", "a"));
    EXPECT_TRUE(server.notified().empty());
}

TEST_F(NotificationCenterBus, AnswersComeOnlyFromTheServerForItsOwnNotifications) {
    FakeNotificationServer server;
    ASSERT_TRUE(add("update.a.2.0", "a"));
    const auto id = server.notified().front().id;

    server.invoke(id, "porvalis.update.now", QStringLiteral("forger"));
    server.invoke(id + 100, "porvalis.update.now");
    server.invoke(id, "default");
    ASSERT_TRUE(waitForResponses(1));
    server.invoke(id, "porvalis.update.now");
    ASSERT_TRUE(waitForResponses(2));
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].actionIdentifier, "default");
    EXPECT_EQ(responses[0].userInfo, (std::map<std::string, std::string>{{"id", "a"}}));
    EXPECT_EQ(responses[1].actionIdentifier, "porvalis.update.now");

    server.close(id);
    server.invoke(id, "porvalis.update.now");
    ASSERT_TRUE(add("update.b.1.0", "b")) << "a later round trip: the closed one's answer has arrived";
    EXPECT_EQ(responses.size(), 2u) << "a closed notification is forgotten";
}

// Each forged answer, addressed to the center alone, costs it no call to the bus, so a flood of them
// holds up nothing behind it; the server's own answer still comes through, the forged ones do not.
TEST_F(NotificationCenterBus, AFloodOfForgedAnswersCostsNoCallToTheBus) {
    FakeNotificationServer server;
    ASSERT_TRUE(add("update.a.2.0", "a"));
    const auto id = server.notified().front().id;
    DriverCalls calls(QDBusConnection::sessionBus().baseService());

    server.forge(id, "porvalis.update.now", QStringLiteral("forger"),
                 QDBusConnection::sessionBus().baseService(), 1000);
    server.invoke(id, "default");
    ASSERT_TRUE(add("update.b.1.0", "b")) << "a round trip behind the flood";
    ASSERT_TRUE(waitForResponses(1));
    EXPECT_EQ(calls.count(), 0);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].actionIdentifier, "default");
}

}  // namespace
}  // namespace porvalis
