/*
 * Checks how NotchClaimer tells other processes over a bus that it holds the notch, and how it
 * hears their claims and releases. It posts its pid as text, repeats the claim when queried, and
 * watches a claimant's bus name so that a vanished process counts as a release. The first tests
 * use a bus in memory that plays incoming messages within the call. The last ones use a real
 * session bus and a second process, so they wait on the event loop.
 */
#include "KestrinUI/System/NotchClaimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "KestrinUI/System/SessionNotchBus.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::NotchBus;
using kestrin::ui::NotchBusReceiver;
using kestrin::ui::NotchClaimer;
using kestrin::ui::NotchMessage;

// Interface and signal name in one string, split at the last dot: the listener below connects to
// the interface and to its signal "claim" as two arguments.
const QString claim = "com.quellmark.porvalis.notch.claim";
const QString release = "com.quellmark.porvalis.notch.release";
const QString query = "com.quellmark.porvalis.notch.query";

// Works without an event loop: post, watch and unwatch record what the claimer does, while deliver
// and vanish run its callbacks directly. vanish passes on watched senders alone, so a claimer that
// did not watch would hear nothing.
class FakeBus : public NotchBus {
public:
    void post(const QString& name, const QString& text) override { posts.emplace_back(name, text); }
    void setReceiver(NotchBusReceiver receiver) override { receiver_ = std::move(receiver); }
    void watch(const QString& sender) override { watched.insert(sender); }
    void unwatch(const QString& sender) override { watched.erase(sender); }

    void deliver(const NotchMessage& message) {
        if (receiver_.message) receiver_.message(message);
    }
    void vanish(const QString& sender) {
        if (watched.contains(sender) && receiver_.vanished) receiver_.vanished(sender);
    }

    std::vector<std::pair<QString, QString>> posts;
    std::set<QString> watched;

private:
    NotchBusReceiver receiver_;
};

struct Heard {
    std::vector<qint64> claims;
    std::vector<qint64> releases;
    void listen(NotchClaimer& claimer) {
        claimer.onClaim = [this](qint64 pid) { claims.push_back(pid); };
        claimer.onRelease = [this](qint64 pid) { releases.push_back(pid); };
    }
};

using Posts = std::vector<std::pair<QString, QString>>;

TEST(NotchClaimer, PostsOnlyChangesAndAnswersQueriesWhileClaimed) {
    FakeBus bus;
    NotchClaimer claimer(bus, 4242);
    claimer.setClaimed(false);
    EXPECT_TRUE(bus.posts.empty());

    // The fields are the name, the text, the sender's bus name and the pid the bus reports for it.
    bus.deliver({query, "7", ":1.7", 7});
    EXPECT_TRUE(bus.posts.empty()) << "a released claimer answers no query";

    claimer.setClaimed(true);
    claimer.setClaimed(true);
    EXPECT_EQ(bus.posts, (Posts{{claim, "4242"}}));

    // Anyone's query is answered, even one whose text disagrees with its sender.
    bus.deliver({query, "nonsense", ":1.9", 9});
    EXPECT_EQ(bus.posts, (Posts{{claim, "4242"}, {claim, "4242"}}));

    claimer.setClaimed(false);
    bus.deliver({query, "7", ":1.7", 7});
    EXPECT_EQ(bus.posts, (Posts{{claim, "4242"}, {claim, "4242"}, {release, "4242"}}));
}

// A claim counts when its whole text is the pid the bus reports for the sender: "31" from pid 31
// is heard, while "99", "31x" or a pid the bus cannot tell is dropped. A dropped claim also leaves
// its sender unwatched.
TEST(NotchClaimer, HearsOnlyClaimsWhoseTextIsTheSendersBusPid) {
    struct Case {
        const char* what;
        NotchMessage message;
        bool heard;
    };
    const std::vector<Case> cases{
        {"agrees", {claim, "31", ":1.3", 31}, true},
        {"names another pid", {claim, "99", ":1.3", 31}, false},
        {"pid unknown to the bus", {claim, "31", ":1.3", std::nullopt}, false},
        {"not a number", {claim, "31x", ":1.3", 31}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeBus bus;
        NotchClaimer claimer(bus, 1);
        Heard heard;
        heard.listen(claimer);
        bus.deliver(c.message);
        EXPECT_EQ(heard.claims, c.heard ? std::vector<qint64>{31} : std::vector<qint64>{});
        EXPECT_EQ(bus.watched.contains(":1.3"), c.heard);
    }
}

TEST(NotchClaimer, AClaimantsReleaseOrDepartureIsHeardOnce) {
    FakeBus bus;
    NotchClaimer claimer(bus, 1);
    Heard heard;
    heard.listen(claimer);

    bus.deliver({claim, "31", ":1.3", 31});
    bus.deliver({claim, "31", ":1.3", 31});  // its answer to someone's query
    bus.deliver({release, "31", ":1.3", 32});
    EXPECT_EQ(heard.claims, (std::vector<qint64>{31}));
    EXPECT_TRUE(heard.releases.empty()) << "a release with a disagreeing pid is dropped";

    bus.deliver({release, "31", ":1.3", 31});
    // The first release ended the claim and the watch, so this second one has nothing to report.
    bus.deliver({release, "31", ":1.3", 31});
    EXPECT_EQ(heard.releases, (std::vector<qint64>{31}));
    EXPECT_TRUE(bus.watched.empty());

    bus.deliver({claim, "45", ":1.4", 45});
    // A departure carries no pid, so the 45 reported has to come from the claim heard earlier
    // under this bus name.
    bus.vanish(":1.4");
    bus.vanish(":1.4");
    EXPECT_EQ(heard.releases, (std::vector<qint64>{31, 45}));
}

TEST(NotchClaimer, GoingAwayWhileClaimedReleases) {
    FakeBus bus;
    {
        // The claimer posts its release while being destroyed, so the bus must outlive it. The
        // inner scope ends the claimer before the posts are read.
        NotchClaimer claimer(bus, 8);
        claimer.setClaimed(true);
    }
    EXPECT_EQ(bus.posts, (Posts{{claim, "8"}, {release, "8"}}));

    FakeBus idle;
    { NotchClaimer claimer(idle, 8); }
    EXPECT_TRUE(idle.posts.empty());
}

// On a private session bus (dbus-run-session), against real processes.

// Runs `dbus-send` posting `name` with `text` from a process of its own.
void sendFromAnotherProcess(const QString& name, const QString& text) {
    const auto dot = name.lastIndexOf('.');
    QProcess sender;
    sender.start("dbus-send", {"--session", "--type=signal", "/", name.left(dot) + '.' + name.mid(dot + 1),
                               "string:" + text});
    ASSERT_TRUE(sender.waitForFinished(10000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
}

// The other app, run as this program with NOTCH_PEER set: it posts a claim naming pid 1, then
// claims the notch with its own claimer, prints its pid and holds the notch until its input ends.
TEST(NotchClaimerBusPeer, ClaimsUntilInputEnds) {
    if (qEnvironmentVariableIsEmpty("NOTCH_PEER")) GTEST_SKIP() << "run by NotchClaimerBus";
    kestrin::ui::SessionNotchBus bus;
    // Sent first on the same connection, so if it were accepted, pid 1 would come before the true
    // pid in the list the parent compares.
    bus.post(claim, "1");
    NotchClaimer claimer(bus, QCoreApplication::applicationPid());
    claimer.setClaimed(true);
    std::printf("%lld\n", static_cast<long long>(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    // Returns when the input ends. Leaving the test then destroys the claimer before the bus, so
    // the release can still be posted.
    std::getchar();
}

TEST(NotchClaimerBus, HearsAnotherProcessClaimWithItsBusPidUntilItGoes) {
    kestrin::ui::SessionNotchBus bus;
    ASSERT_TRUE(bus.isConnected());
    NotchClaimer claimer(bus, QCoreApplication::applicationPid());
    Heard heard;
    heard.listen(claimer);

    QProcess peer;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NOTCH_PEER", "1");
    peer.setProcessEnvironment(environment);
    peer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NotchClaimerBusPeer.*"});
    ASSERT_TRUE(peer.waitForStarted(10000));
    // Read while the peer runs, since processId is 0 once it has ended.
    const auto pid = peer.processId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.claims.empty(); }, 10000));
    EXPECT_EQ(heard.claims, (std::vector<qint64>{pid})) << "the claim naming pid 1 is dropped";

    // Ends the peer's input, so its getchar returns and it lets go of the notch.
    peer.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.releases.empty(); }, 10000));
    EXPECT_EQ(heard.releases, (std::vector<qint64>{pid}));
    if (peer.state() != QProcess::NotRunning) peer.waitForFinished(10000);
}

// Records the notch claims that reach a connection of its own.
class ClaimListener : public QObject {
    Q_OBJECT
public:
    explicit ClaimListener(QDBusConnection connection) : connection_(std::move(connection)) {
        // Empty service and path match signals from any sender and object. The string-based SLOT
        // needs Q_OBJECT and the moc include at the end of the file.
        connection_.connect(QString(), QString(), "com.quellmark.porvalis.notch", "claim", this,
                            SLOT(heard(QDBusMessage)));
    }
    QStringList texts;

public slots:
    void heard(const QDBusMessage& message) { texts << message.arguments().value(0).toString(); }

private:
    QDBusConnection connection_;
};

TEST(NotchClaimerBus, AnswersAnotherProcessQueryWithItsPid) {
    kestrin::ui::SessionNotchBus bus;
    NotchClaimer claimer(bus, QCoreApplication::applicationPid());
    // A named connection apart from the claimer's. It must be listening before setClaimed, or the
    // first claim would be missed.
    ClaimListener listener(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "claim-listener"));
    claimer.setClaimed(true);
    // Waits for the claim itself first, so that the second text can be put down to the query.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.texts.size() == 1; }, 10000));

    sendFromAnotherProcess(query, "0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.texts.size() == 2; }, 10000));
    EXPECT_EQ(listener.texts, QStringList(2, QString::number(QCoreApplication::applicationPid())));
    QDBusConnection::disconnectFromBus("claim-listener");
}

}  // namespace

#include "NotchClaimerTests.moc"
