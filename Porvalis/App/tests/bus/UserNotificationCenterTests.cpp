#include "Platform/Desktop/Bus/UserNotificationCenter.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

#include "tests/acceptance/FakeNotificationServer.h"

namespace porvalis {
namespace {

using platform::UserNotificationCenter;
using test::FakeNotificationServer;

constexpr int wait = 10000;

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

}  // namespace
}  // namespace porvalis
