/*
 * Sends a dock badge over the real session bus and reads it back as the launcher entry signal that
 * a listener receives.
 */
#include "Platform/Desktop/Bus/DockTile.h"

#include <gmock/gmock.h>

#include <QDBusMessage>
#include <QSignalSpy>

#include "Porvalis/App/tests/bus/LauncherListener.h"

namespace porvalis {
namespace {

TEST(DockTileBus, TheBadgeIsTheLauncherEntrysCount) {
    test::LauncherListener listener;
    QSignalSpy received(&listener, &test::LauncherListener::received);
    platform::DockTile tile(QDBusConnection::sessionBus(), QStringLiteral("com.quellmark.kestrin.porvalis"));

    tile.setBadgeLabel(QStringLiteral("3"));
    // The signal arrives through the event loop, so the test must wait; the assertion guards
    // front() against an empty spy.
    ASSERT_TRUE(received.wait(10000));
    EXPECT_EQ(received.front().at(0).toString(), "application://com.quellmark.kestrin.porvalis.desktop");
    auto properties = received.front().at(1).toMap();
    EXPECT_EQ(properties.value("count").toLongLong(), 3);
    EXPECT_TRUE(properties.value("count-visible").toBool());

    // Without this, front() would still be the signal for the badge 3.
    received.clear();
    tile.setBadgeLabel(std::nullopt);
    ASSERT_TRUE(received.wait(10000));
    properties = received.front().at(1).toMap();
    EXPECT_FALSE(properties.value("count-visible").toBool());
}

}  // namespace
}  // namespace porvalis
