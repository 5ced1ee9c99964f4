/*
 * Checks how a grant is watched: one check when the monitor is created, then one each second while
 * the answer is no, and none while it is yes. Where times matter, the check is a Switch that logs
 * each run with the clock's time, so the tests compare the moments as well as the answers. A grant
 * once seen is kept in the defaults, and that memory is what lets a later no be told as a loss.
 */
#include "KestrinUI/Permissions/PermissionMonitor.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <algorithm>
#include <vector>

#include "KestrinUI/Permissions/PermissionSettings.h"
#include "KestrinUI/System/Links.h"
#include "KestrinUI/tests/QtPrinters.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/TempDir.h"

namespace {

using kestrin::GrantWatch;
using kestrin::Permission;
using kestrin::ui::ManualScheduler;
using kestrin::ui::PermissionMonitor;
using std::chrono::milliseconds;

// A check the test switches, counting its runs with the clock's time.
struct Switch {
    bool on = false;
    ManualScheduler* clock = nullptr;
    std::vector<milliseconds> runs;
    // The returned check points back at this Switch, which must therefore outlive the monitor that
    // holds it.
    PermissionMonitor::Check check() {
        return [this] {
            runs.push_back(std::chrono::duration_cast<milliseconds>(clock->elapsed()));
            return on;
        };
    }
};

struct Fixture {
    Fixture(bool on, Permission permission = Permission::screenRecording()) {
        // Set before the monitor is made, because its constructor already runs the check; that is
        // the run logged at 0 ms.
        grant.on = on;
        grant.clock = clock.get();
        monitor = std::make_unique<PermissionMonitor>(permission, grant.check(),
                                                      PermissionMonitor::Memory{defaults, "app"}, clock);
        // Attached after the constructor's own check, so `changes` holds only what later checks
        // bring.
        monitor->onChange = [this](GrantWatch::Change change) { changes.push_back(change); };
    }
    // The monitor is declared after the folder, defaults, clock and switch it is built on, so it
    // is destroyed before them.
    support::TempDir folder;
    platform::Defaults defaults{folder.path()};
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    Switch grant;
    std::unique_ptr<PermissionMonitor> monitor;
    std::vector<GrantWatch::Change> changes;
};

TEST(PermissionMonitor, CreatedGrantedStartsNoPollAndRemembersTheGrant) {
    Fixture f(true);
    EXPECT_TRUE(f.monitor->granted());
    EXPECT_FALSE(f.monitor->polling());
    EXPECT_EQ(f.defaults.boolean("app", "grant.screenRecording.seen"), true);
    f.clock->advance(milliseconds(5000));
    // After five seconds there is still only the constructor's check.
    EXPECT_EQ(f.grant.runs.size(), 1u);
    EXPECT_TRUE(f.changes.empty());
}

TEST(PermissionMonitor, PollsWhileOffAndReportsOnlyRealFlips) {
    Fixture f(false);
    QSignalSpy published(f.monitor.get(), &PermissionMonitor::grantedChanged);
    EXPECT_TRUE(f.monitor->polling());
    // There is no value at all, not a stored false: nothing is written until a grant has been
    // seen.
    EXPECT_FALSE(f.defaults.boolean("app", "grant.screenRecording.seen").has_value());

    f.clock->advance(milliseconds(2000));
    EXPECT_EQ(f.grant.runs,
              (std::vector<milliseconds>{milliseconds(0), milliseconds(1000), milliseconds(2000)}));
    EXPECT_EQ(published.count(), 0) << "the same value publishes nothing";
    EXPECT_TRUE(f.changes.empty());
    // The refresh checks at 2500, between two polls. The next poll still comes at 3000, not 3500,
    // and a single delayed task is left, so the refresh neither moved the poll nor started a
    // second one.
    f.clock->advance(milliseconds(500));
    f.monitor->refresh();
    f.clock->advance(milliseconds(500));
    EXPECT_EQ(f.grant.runs.back(), milliseconds(3000)) << "a same-value refresh keeps the running poll";
    EXPECT_EQ(f.clock->pendingDelayed(), 1u);

    f.grant.on = true;
    f.clock->advance(milliseconds(1000));
    EXPECT_TRUE(f.monitor->granted());
    EXPECT_FALSE(f.monitor->polling());
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(f.changes, (std::vector{GrantWatch::Change::landed}));
    EXPECT_EQ(f.defaults.boolean("app", "grant.screenRecording.seen"), true);

    // Switched off at 4000 and unnoticed up to 7000. The explicit refresh finds the loss and
    // starts the poll again, so the next check comes at 8000.
    f.grant.on = false;
    f.clock->advance(milliseconds(3000));
    EXPECT_TRUE(f.monitor->granted()) << "nothing polls while granted";
    f.monitor->refresh();
    EXPECT_FALSE(f.monitor->granted());
    EXPECT_TRUE(f.monitor->polling());
    const auto lostAt = f.grant.runs.back();
    f.clock->advance(milliseconds(1000));
    EXPECT_EQ(f.grant.runs.back(), lostAt + milliseconds(1000)) << "the poll starts again";
    EXPECT_EQ(f.changes, (std::vector{GrantWatch::Change::landed, GrantWatch::Change::lost}));
    EXPECT_EQ(published.count(), 2);
}

TEST(PermissionMonitor, AWrittenGrantLastsUntilTheNextRefresh) {
    Fixture f(false);
    // Changes the shown value without a check. The poll due at 1000 still runs, reads false and
    // takes the value back; as both checks saw false, no change is told.
    f.monitor->setGranted(true);
    EXPECT_TRUE(f.monitor->granted());
    f.clock->advance(milliseconds(1000));
    EXPECT_FALSE(f.monitor->granted());
    EXPECT_TRUE(f.changes.empty()) << "the written value was never observed";
}

TEST(PermissionMonitor, EveryTrustChangeRefreshesOnceAMomentLater) {
    Fixture f(true);
    f.clock->advance(milliseconds(100));
    f.monitor->trustChanged();
    f.clock->advance(milliseconds(100));
    f.monitor->trustChanged();
    f.monitor->trustChanged();
    f.clock->advance(milliseconds(1000));
    // Each call brings its own refresh 400 ms later and none are merged: calls at 100, 200 and 200
    // give checks at 500, 600 and 600, after the first at 0.
    EXPECT_EQ(f.grant.runs, (std::vector<milliseconds>{milliseconds(0), milliseconds(500), milliseconds(600),
                                                       milliseconds(600)}));

    f.monitor->trustChanged();
    f.monitor.reset();
    f.clock->advance(milliseconds(1000));
    EXPECT_EQ(f.grant.runs.size(), 4u) << "a refresh due after the monitor is gone does nothing";
}

TEST(PermissionMonitor, RequestOnlyOpensThePane) {
    // An id without a pane of its own, like the last one here, opens the general security
    // settings.
    const std::vector<std::pair<Permission, QUrl>> cases{
        {Permission::screenRecording(), kestrin::ui::Links::screenCapture()},
        {Permission::accessibility(), kestrin::ui::Links::accessibility()},
        {Permission::fullDiskAccess(), kestrin::ui::Links::fullDiskAccess()},
        {Permission::photos(), kestrin::ui::Links::photos()},
        {Permission{"bluetooth", {"Privacy"}},
         QUrl("x-apple.systempreferences:com.apple.preference.security")},
    };
    for (const auto& [permission, pane] : cases) {
        SCOPED_TRACE(permission.id);
        Fixture f(false, permission);
        QList<QUrl> opened;
        kestrin::ui::MacCalls calls;
        // Records the URL in place of opening it, so the test starts no other program.
        calls.open = [&opened](const QUrl& url) { opened << url; };
        f.monitor->request(calls);
        EXPECT_EQ(opened, QList<QUrl>{pane});
        EXPECT_TRUE(kestrin::ui::Links::isSettingsPane(pane));
    }
}

TEST(PermissionMonitor, ALostGrantIsToldOnce) {
    Fixture f(true);
    EXPECT_FALSE(f.monitor->takeLost());
    f.grant.on = false;
    // No poll runs while granted, so takeLost has to run the check itself to find the loss.
    // Telling it uses it up, and the next call is false.
    EXPECT_TRUE(f.monitor->takeLost());
    EXPECT_FALSE(f.monitor->takeLost());

    // Without a memory no earlier grant is known, so a plain no is not a loss.
    const auto clock = std::make_shared<ManualScheduler>();
    PermissionMonitor forgetful(
        Permission::screenRecording(), [] { return false; }, std::nullopt, clock);
    EXPECT_FALSE(forgetful.takeLost());
}

TEST(PermissionMonitor, LiveCheckAndAnUnknownPermission) {
    // The tests run offscreen: neither X11 nor Wayland shows a grant.
    EXPECT_FALSE(PermissionMonitor::liveCheck("accessibility"));
    EXPECT_FALSE(PermissionMonitor::liveCheck("screenRecording"));
    EXPECT_TRUE(PermissionMonitor::liveCheck("fullDiskAccess"));
    EXPECT_FALSE(PermissionMonitor::liveCheck("photos"));

    const auto clock = std::make_shared<ManualScheduler>();
    // With an empty check nothing can ever answer yes: the permission reads as not granted and the
    // poll goes on, here for ten seconds.
    PermissionMonitor unknown(Permission{"bluetooth", {"Privacy"}}, {}, std::nullopt, clock);
    clock->advance(milliseconds(10000));
    EXPECT_FALSE(unknown.granted());
    EXPECT_TRUE(unknown.polling());
}

}  // namespace
