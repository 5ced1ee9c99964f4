#include "Porvalis/App/IntentsBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace porvalis {
namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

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

Q_DECLARE_METATYPE(porvalis::Pair)

namespace porvalis {
namespace {

QVariant listOf(const AppIntents::Apps& apps) {
    QList<Pair> list;
    for (const auto& [id, name] : apps)
        list.append({QString::fromStdString(id), QString::fromStdString(name)});
    return QVariant::fromValue(list);
}

}  // namespace

IntentsBus::IntentsBus(QString bundleId, AppIntents intents, std::function<void()> activate)
    : interface_(bundleId + QStringLiteral(".Intents")),
      intents_(std::move(intents)),
      activate_(std::move(activate)) {
    qDBusRegisterMetaType<Pair>();
    qDBusRegisterMetaType<QList<Pair>>();
}

QString IntentsBus::introspect(const QString&) const {
    return QStringLiteral(
               "<interface name=\"%1\">"
               "<method name=\"OpenApp\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" "
               "direction=\"out\"/></method>"
               "<method name=\"CheckForAppUpdates\"><arg type=\"s\" direction=\"out\"/></method>"
               "<method name=\"Apps\"><arg type=\"as\" direction=\"in\"/><arg type=\"a(ss)\" "
               "direction=\"out\"/></method>"
               "<method name=\"SuggestedApps\"><arg type=\"a(ss)\" direction=\"out\"/></method>"
               "</interface>"
               "<interface name=\"org.freedesktop.Application\">"
               "<method name=\"Activate\"><arg type=\"a{sv}\" direction=\"in\"/></method>"
               "</interface>")
        .arg(interface_);
}

bool IntentsBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const auto member = message.member();
    const auto args = message.arguments();
    const auto fail = [&](const AppIntents::Failure& failure) {
        return message.createErrorReply(
            interface_ + "." + QString::fromStdString(AppIntents::errorName(failure.kind)),
            QString::fromStdString(failure.message));
    };
    const auto answer = [&](const auto& result, const auto& value) {
        if (const auto* failure = std::get_if<AppIntents::Failure>(&result)) return fail(*failure);
        return message.createReply(value(std::get<0>(result)));
    };

    if (message.interface() == applicationInterface && member == QLatin1String("Activate")) {
        if (activate_) activate_();
        connection.send(message.createReply());
        return true;
    }
    if (!message.interface().isEmpty() && message.interface() != interface_) return false;

    // The two actions that wait for the model answer later, with the app's name or the summary.
    const auto later = [message, connection, interface = interface_](AppIntents::Result<std::string> result) {
        if (const auto* failure = std::get_if<AppIntents::Failure>(&result)) {
            connection.send(message.createErrorReply(
                interface + "." + QString::fromStdString(AppIntents::errorName(failure->kind)),
                QString::fromStdString(failure->message)));
            return;
        }
        connection.send(message.createReply(QString::fromStdString(std::get<std::string>(result))));
    };
    if (member == QLatin1String("OpenApp") && args.size() == 1) {
        message.setDelayedReply(true);
        intents_.openApp(args.front().toString().toStdString(), later);
        return true;
    }
    if (member == QLatin1String("Apps") && args.size() == 1) {
        std::vector<std::string> ids;
        for (const auto& id : qdbus_cast<QStringList>(args.front())) ids.push_back(id.toStdString());
        connection.send(answer(intents_.apps(ids), listOf));
        return true;
    }
    if (member == QLatin1String("SuggestedApps") && args.empty()) {
        connection.send(answer(intents_.suggestedApps(), listOf));
        return true;
    }
    if (member == QLatin1String("CheckForAppUpdates") && args.empty()) {
        message.setDelayedReply(true);
        intents_.checkForAppUpdates(later);
        return true;
    }
    return false;
}

}  // namespace porvalis
