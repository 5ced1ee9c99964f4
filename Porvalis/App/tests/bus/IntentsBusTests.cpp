/*
 * Calls the app's intents and the desktop's application interface over a real session bus and
 * checks the answers. The fixture serves them on one connection and calls from another, both in
 * this process, so call() must keep the event loop running while it waits. No model is there, so
 * an intent that is accepted ends in NotReady, which tells it from one refused for its arguments
 * or its name. Activation needs no model and is seen through a counter and the data it passed on.
 */
#include "Porvalis/App/IntentsBus.h"

#include <gmock/gmock.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QXmlStreamReader>

namespace porvalis {
namespace {

using ::testing::UnorderedElementsAre;

const QString bundleId = QStringLiteral("com.quellmark.kestrin.porvalis.bus");
const QString intentsInterface = bundleId + QStringLiteral(".Intents");
const QString applicationInterface = QStringLiteral("org.freedesktop.Application");
const QString notReady = intentsInterface + QStringLiteral(".Error.NotReady");
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString unknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// The interface on a connection of its own that owns the bus name, before launching has finished
// (every action that runs answers NotReady); the test calls from the session connection and waits
// for the answer with its event loop running, as the interface answers on the main thread.
class IntentsBusTest : public ::testing::Test {
protected:
    IntentsBusTest() {
        // Without the name, calls to `bundleId` would find no receiver; without the registered
        // objects, they would reach a connection that has nothing to answer with.
        EXPECT_TRUE(service.registerService(bundleId));
        EXPECT_TRUE(intents.registerOn(service));
    }
    ~IntentsBusTest() override {
        // The connection is kept by Qt under its name, so it has to be closed by that name;
        // otherwise the next test would get the same one back from connectToBus().
        service.unregisterService(bundleId);
        QDBusConnection::disconnectFromBus(connectionName);
    }

    // Sends without blocking and returns the reply, which may be an error message. A blocking call
    // would stop the thread that has to answer it.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        auto message = QDBusMessage::createMethodCall(bundleId, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message, 10000));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        // The call itself gives up after 10 seconds, before this wait of 15 does, so a missing
        // answer comes back as an error reply and not as an unfinished watcher.
        if (!watcher.isFinished()) finished.wait(15000);
        return watcher.reply();
    }

    // Must stay above `service`: members are initialized in the order of their declaration, and
    // the connection is opened with this name.
    const QString connectionName = QStringLiteral("intents-service");
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    int activated = 0;
    QVariantMap platformData;
    IntentsBus intents{bundleId, AppIntents([]() -> PorvalisModel* { return nullptr; }),
                       [this](const QVariantMap& data) {
                           ++activated;
                           platformData = data;
                       }};
};

TEST_F(IntentsBusTest, AMethodRunsOnlyWithItsOwnSignature) {
    // NotReady marks the rows whose arguments were accepted. A string and a list of strings are
    // not converted into each other: OpenApp refuses a list of one id, and Apps refuses a single
    // id. A call without an interface still finds OpenApp by its name, and an unknown method is
    // reported as such whatever its arguments are.
    const struct {
        const char* name;
        QString interface;
        QString method;
        QVariantList arguments;
        QString error;
    } cases[] = {
        {"an id", intentsInterface, "OpenApp", {QStringLiteral("com.quellmark.kestrin.orvey")}, notReady},
        {"a one-element string array for an id",
         intentsInterface,
         "OpenApp",
         {QStringList{QStringLiteral("com.quellmark.kestrin.orvey")}},
         invalidArgs},
        {"bytes for an id",
         intentsInterface,
         "OpenApp",
         {QByteArray("com.quellmark.kestrin.orvey")},
         invalidArgs},
        {"no id", intentsInterface, "OpenApp", {}, invalidArgs},
        {"two ids", intentsInterface, "OpenApp", {QStringLiteral("a"), QStringLiteral("b")}, invalidArgs},
        {"a list of ids", intentsInterface, "Apps", {QStringList{QStringLiteral("a")}}, notReady},
        {"one id for a list", intentsInterface, "Apps", {QStringLiteral("a")}, invalidArgs},
        {"no arguments", intentsInterface, "SuggestedApps", {}, notReady},
        {"an argument too many", intentsInterface, "SuggestedApps", {QStringLiteral("a")}, invalidArgs},
        {"the check", intentsInterface, "CheckForAppUpdates", {}, notReady},
        {"the check with an argument", intentsInterface, "CheckForAppUpdates", {true}, invalidArgs},
        {"no interface", QString(), "OpenApp", {QStringLiteral("a")}, notReady},
        {"an unknown method", intentsInterface, "OpenApps", {QStringLiteral("a")}, unknownMethod},
        {"an unknown method of the application",
         applicationInterface,
         "Open",
         {QStringList{}, QVariantMap{}},
         unknownMethod},
        {"activation without its data", applicationInterface, "Activate", {}, invalidArgs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = call(QStringLiteral("/"), c.interface, c.method, c.arguments);
        // Stops at the first call that succeeds, as such a reply has no error name to compare.
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), c.error.toStdString())
            << reply.errorMessage().toStdString();
    }
    // The table also calls Activate without its data; that refusal must not have reached the
    // callback.
    EXPECT_EQ(activated, 0);
}

// The platform data reaches the program: it carries the desktop's startup id or activation token.
TEST_F(IntentsBusTest, ActivationAnswersAtTheRootAndAtThePathOfTheBusName) {
    // Dots become slashes and a hyphen, which D-Bus doesn't allow in an object path, becomes an
    // underscore, while the case of letters is kept.
    EXPECT_EQ(IntentsBus::applicationPath(QStringLiteral("com.example.App-One")), "/com/example/App_One");
    const QVariantMap data{{"desktop-startup-id", QStringLiteral("launcher-1_TIME42")},
                           {"activation-token", QStringLiteral("token-7")}};
    for (const auto& path : {QStringLiteral("/"), QStringLiteral("/com/quellmark/kestrin/porvalis/bus")}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared so that the second path can't pass with the data that the first one left behind.
        platformData.clear();
        const auto reply = call(path, applicationInterface, QStringLiteral("Activate"), {data});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(platformData, data);
    }
    // One activation for each of the two paths: neither call is lost, and neither is handled
    // twice.
    EXPECT_EQ(activated, 2);
}

TEST_F(IntentsBusTest, IntrospectionNamesEveryArgument) {
    const auto reply = call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Introspectable"),
                            QStringLiteral("Introspect"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    // The elements are nested as interface, method, argument, so the names last read tell where an
    // argument belongs.
    QString interface, method;
    std::vector<std::string> methods;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.attributes().value(QLatin1String("name")).toString();
        if (xml.name() == QLatin1String("interface")) interface = name;
        // Introspection also lists the bus's standard interfaces, whose methods would spoil the
        // list, so only the two interfaces of this program count.
        if (xml.name() == QLatin1String("method") &&
            (interface == intentsInterface || interface == applicationInterface)) {
            method = name;
            methods.push_back(name.toStdString());
        }
        if (xml.name() == QLatin1String("arg") &&
            (interface == intentsInterface || interface == applicationInterface)) {
            // Arguments may go without a name in introspection data, in which case the attribute
            // reads as empty here.
            EXPECT_FALSE(name.isEmpty()) << "an argument of " << method.toStdString();
        }
    }
    // The loop also ends when the XML is broken, so without this check a document cut short could
    // pass for a complete one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_THAT(methods,
                UnorderedElementsAre("OpenApp", "CheckForAppUpdates", "Apps", "SuggestedApps", "Activate"));
}

}  // namespace
}  // namespace porvalis
