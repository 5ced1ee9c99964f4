/*
 * Answers D-Bus calls from two static method tables, which supply both the introspection XML and
 * the signature check. handleMessage picks a method by interface and member, compares signatures,
 * then dispatches by name to the intents object or the activate callback. Activate, Apps and
 * SuggestedApps are answered before it returns; OpenApp and CheckForAppUpdates pass on a callback
 * that sends the reply when the result arrives. A false return leaves the message to Qt.
 */
#include "Porvalis/App/IntentsBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Workspace/ApplicationBus.h"

namespace porvalis {
namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

// One entry of an a(ss) reply. The two operators below must keep the same field order, id then
// name: both are strings, so a swap in one of them would not show in the signature.
struct Pair {
    QString id;
    QString name;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Pair& pair) {
    argument.beginStructure();
    argument << pair.id << pair.name;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Pair& pair) {
    argument.beginStructure();
    argument >> pair.id >> pair.name;
    argument.endStructure();
    return argument;
}

}  // namespace
}  // namespace porvalis

// The macro specialises a template in the global namespace, so both namespaces are closed before
// it and reopened after. It has to precede the first use of Pair in a QVariant.
Q_DECLARE_METATYPE(porvalis::Pair)

namespace porvalis {
namespace {

// `type` is a D-Bus signature; `out` is true for a value in the reply and false for one in the
// call.
struct Argument {
    const char* name;
    const char* type;
    bool out;
};

// A method as scripters see it: its arguments' names and types, which introspection shows and
// each call's signature must match.
struct Method {
    QLatin1String name;
    std::vector<Argument> arguments;

    // Joins the types of the call's arguments only. Apps gives "as", its a(ss) being an out
    // argument; SuggestedApps gives an empty string, which only a call without arguments matches.
    QString inSignature() const {
        QString signature;
        for (const auto& argument : arguments)
            if (!argument.out) signature += QLatin1String(argument.type);
        return signature;
    }
};

// A method added here also needs its own branch in handleMessage, whose last `else` takes any name
// not compared before it as CheckForAppUpdates.
const std::vector<Method>& intentMethods() {
    static const std::vector<Method> methods{
        {QLatin1String("OpenApp"), {{"id", "s", false}, {"name", "s", true}}},
        {QLatin1String("CheckForAppUpdates"), {{"summary", "s", true}}},
        {QLatin1String("Apps"), {{"ids", "as", false}, {"apps", "a(ss)", true}}},
        {QLatin1String("SuggestedApps"), {{"apps", "a(ss)", true}}},
    };
    return methods;
}

const std::vector<Method>& applicationMethods() {
    static const std::vector<Method> methods{
        {QLatin1String("Activate"), {{"platform_data", "a{sv}", false}}},
    };
    return methods;
}

// The pointer goes into one of the static tables, so it stays valid after the call; null means no
// such method.
const Method* find(const std::vector<Method>& methods, const QString& name) {
    for (const auto& method : methods)
        if (method.name == name) return &method;
    return nullptr;
}

QString interfaceXml(const QString& name, const std::vector<Method>& methods) {
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(name);
    for (const auto& method : methods) {
        xml += QStringLiteral("<method name=\"%1\">").arg(method.name);
        for (const auto& argument : method.arguments)
            xml += QStringLiteral("<arg name=\"%1\" type=\"%2\" direction=\"%3\"/>")
                       .arg(QLatin1String(argument.name), QLatin1String(argument.type),
                            argument.out ? QLatin1String("out") : QLatin1String("in"));
        xml += QStringLiteral("</method>");
    }
    return xml + QStringLiteral("</interface>");
}

QDBusMessage failureReply(const QDBusMessage& message, const QString& interface,
                          const AppIntents::Failure& failure) {
    return message.createErrorReply(
        interface + "." + QString::fromStdString(AppIntents::errorName(failure.kind)),
        QString::fromStdString(failure.message));
}

// The answer of an action that answers later: the call's reply is held back until then.
std::function<void(AppIntents::Result<std::string>)> replyLater(const QDBusMessage& message,
                                                                const QDBusConnection& connection,
                                                                const QString& interface) {
    // Keeps Qt from generating an automatic reply, which would reach the caller before the result.
    message.setDelayedReply(true);
    // Message, connection and interface name are captured by value because the callback may run
    // after handleMessage has returned, when references to them would dangle. It does not capture
    // the IntentsBus itself.
    return [message, connection, interface](AppIntents::Result<std::string> result) {
        if (const auto* failure = std::get_if<AppIntents::Failure>(&result)) {
            connection.send(failureReply(message, interface, *failure));
            return;
        }
        connection.send(message.createReply(QString::fromStdString(std::get<std::string>(result))));
    };
}

QVariant listOf(const AppIntents::Apps& apps) {
    QList<Pair> list;
    for (const auto& [id, name] : apps)
        list.append({QString::fromStdString(id), QString::fromStdString(name)});
    return QVariant::fromValue(list);
}

}  // namespace

// `interface_` is built from the member `bundleId_`, since the parameter has been moved from by
// then. This relies on `bundleId_` being declared before `interface_`.
IntentsBus::IntentsBus(QString bundleId, AppIntents intents,
                       std::function<void(const QVariantMap& platformData)> activate)
    : bundleId_(std::move(bundleId)),
      interface_(bundleId_ + QStringLiteral(".Intents")),
      intents_(std::move(intents)),
      activate_(std::move(activate)) {
    // Both the pair and its list must be registered before the first a(ss) reply, or Qt cannot
    // marshal what listOf returns.
    qDBusRegisterMetaType<Pair>();
    qDBusRegisterMetaType<QList<Pair>>();
}

QString IntentsBus::applicationPath(const QString& bundleId) {
    return QString::fromStdString(platform::ApplicationBus::objectPath(bundleId.toStdString()));
}

bool IntentsBus::registerOn(QDBusConnection connection) {
    return connection.registerVirtualObject(QStringLiteral("/"), this) &&
           connection.registerVirtualObject(applicationPath(bundleId_), this);
}

// The path is ignored: both registered paths describe the same two interfaces.
QString IntentsBus::introspect(const QString&) const {
    return interfaceXml(interface_, intentMethods()) +
           interfaceXml(applicationInterface, applicationMethods());
}

bool IntentsBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const auto called = message.interface();
    const auto member = message.member();
    const Method* method = nullptr;
    // D-Bus lets a caller leave out the interface, so the member alone has to decide here.
    if (called.isEmpty()) {
        // A call without an interface names one of ours only by its member; anything else
        // (introspection) is the bus library's.
        method = find(intentMethods(), member);
        // The intents are searched first and would win if both tables ever held the same member
        // name.
        if (!method) method = find(applicationMethods(), member);
        if (!method) return false;
    } else if (called == interface_ || called == applicationInterface) {
        method = find(called == interface_ ? intentMethods() : applicationMethods(), member);
        if (!method) {
            // Returns true after sending the error, because the call is then answered; false would
            // have Qt handle it as well.
            connection.send(message.createErrorReply(
                QDBusError::UnknownMethod, QStringLiteral("%1 has no method %2.").arg(called, member)));
            return true;
        }
    } else {
        return false;
    }
    // The signature, not the argument count: Qt would read a one-element string array or a byte
    // array as a string.
    if (message.signature() != method->inSignature()) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("%1 takes (%2), not (%3).")
                                         .arg(method->name, method->inSignature(), message.signature())));
        return true;
    }

    // The signature matched, so methods with an in argument have exactly that one here, and
    // `args.front()` is valid in their branches. SuggestedApps and CheckForAppUpdates get an empty
    // list and must not read it.
    const auto args = message.arguments();
    // Turns a result into a reply at once: a failure becomes an error under the intents interface,
    // otherwise the first alternative holds the value, which `value` converts for the bus.
    const auto answer = [&](const auto& result, const auto& value) {
        if (const auto* failure = std::get_if<AppIntents::Failure>(&result))
            return failureReply(message, interface_, *failure);
        return message.createReply(value(std::get<0>(result)));
    };

    // The reply goes out after the callback has returned, and also when no callback was given. The
    // dictionary arrives still marshalled, hence the qdbus_cast.
    if (method->name == QLatin1String("Activate")) {
        if (activate_) activate_(qdbus_cast<QVariantMap>(args.front()));
        connection.send(message.createReply());
    } else if (method->name == QLatin1String("OpenApp")) {
        intents_.openApp(args.front().toString().toStdString(), replyLater(message, connection, interface_));
    } else if (method->name == QLatin1String("Apps")) {
        std::vector<std::string> ids;
        for (const auto& id : qdbus_cast<QStringList>(args.front())) ids.push_back(id.toStdString());
        connection.send(answer(intents_.apps(ids), listOf));
    } else if (method->name == QLatin1String("SuggestedApps")) {
        connection.send(answer(intents_.suggestedApps(), listOf));
    } else {
        intents_.checkForAppUpdates(replyLater(message, connection, interface_));
    }
    return true;
}

}  // namespace porvalis
