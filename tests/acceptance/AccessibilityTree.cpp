/*
 * Reads the elements a running application shows to assistive tools over AT-SPI, so that a test
 * can find, await and click them as a user would. The constructor gets the address of the
 * accessibility bus from the session bus and connects to it; without that connection every read
 * comes back empty. Both `waitFor` and `describe` rest on `nodes`, which picks the applications of
 * one process and walks each from its root. Nothing is cached: a `Node` is a snapshot of the
 * moment it was read.
 */
#include "tests/acceptance/AccessibilityTree.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

#include "tests/acceptance/Desktop.h"

namespace acceptance {
namespace {

const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString registry = QStringLiteral("org.a11y.atspi.Registry");

// An error or no answer within ten seconds gives an empty string, which the constructor takes as
// no bus to connect to.
QString addressOfTheAccessibilityBus() {
    const auto reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

// The (service, path) references of a GetChildren reply.
std::vector<std::pair<QString, QString>> references(const QDBusMessage& reply) {
    std::vector<std::pair<QString, QString>> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return found;
    // The array of structures arrives still marshalled, so it is read element by element, in the
    // order the fields were sent: service first, then object path.
    const auto argument = reply.arguments().front().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        found.emplace_back(service, path.path());
    }
    argument.endArray();
    return found;
}

}  // namespace

// `bus_` starts as a connection by a name never opened, which Qt treats as disconnected, until the
// real one replaces it.
AccessibilityTree::AccessibilityTree()
    : connectionName_(QStringLiteral("acceptance-a11y")), bus_(QStringLiteral("unconnected")) {
    const auto address = addressOfTheAccessibilityBus();
    if (address.isEmpty()) return;
    bus_ = QDBusConnection::connectToBus(address, connectionName_);
    connected_ = bus_.isConnected();
}

AccessibilityTree::~AccessibilityTree() {
    if (connected_) QDBusConnection::disconnectFromBus(connectionName_);
}

std::vector<AccessibilityTree::Node> AccessibilityTree::nodes(qint64 pid) const {
    std::vector<Node> found;
    if (!connected_) return found;
    const auto applications = references(bus_.call(
        QDBusMessage::createMethodCall(registry, rootPath, accessible, QStringLiteral("GetChildren")),
        QDBus::Block, 10000));
    for (const auto& [service, path] : applications) {
        // The bus itself tells which process owns a service. An application that has left since
        // the registry listed it gives an invalid reply and is skipped.
        const QDBusReply<uint> owner = bus_.interface()->servicePid(service);
        if (!owner.isValid() || owner.value() != pid) continue;
        walk(service, path, found, 0);
    }
    return found;
}

// Adds the element before its children, so `into` holds a parent ahead of everything below it.
// Each child carries its own service name, as it may live on another connection than its parent.
void AccessibilityTree::walk(const QString& service, const QString& path, std::vector<Node>& into,
                             int depth) const {
    // Deep enough for any window of ours; a cycle in a broken tree cannot hang the test.
    if (depth > 40) return;
    const auto call = [&](const QString& interface, const QString& method,
                          const QVariantList& arguments = {}) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 10000);
    };
    const auto property = [&](const QString& name) {
        const auto reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                {accessible, name});
        // `Get` wraps the value in a D-Bus variant, which has to be opened before its text can be
        // read; a failed call gives an empty text.
        return reply.type() == QDBusMessage::ReplyMessage
                   ? reply.arguments().value(0).value<QDBusVariant>().variant().toString()
                   : QString();
    };
    // The two empty braces are the role and the extents, filled in below if their calls succeed.
    // An element that reports no extents stays in the list with an empty rectangle.
    Node node{service, path, property(QStringLiteral("Name")), {}, property(QStringLiteral("Description")),
              {}};
    const auto role = call(accessible, QStringLiteral("GetRoleName"));
    if (role.type() == QDBusMessage::ReplyMessage) node.role = role.arguments().value(0).toString();
    const auto extents = call(QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {0u});
    if (extents.type() == QDBusMessage::ReplyMessage && !extents.arguments().isEmpty()) {
        const auto argument = extents.arguments().front().value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        node.extents = QRect(x, y, width, height);
    }
    into.push_back(node);
    for (const auto& [childService, childPath] : references(call(accessible, QStringLiteral("GetChildren"))))
        walk(childService, childPath, into, depth + 1);
}

std::optional<AccessibilityTree::Node> AccessibilityTree::waitFor(
    qint64 pid, const std::function<bool(const Node&)>& match, std::chrono::milliseconds limit) const {
    // An element is answered once it stands still: found at the same place on two reads in a row,
    // so a click never lands on a page that is still sliding in.
    std::optional<Node> last;
    // Qualified, since the member of the same name hides the free function. Each try reads the
    // whole tree again and looks only at the first match: seen at x = 300, then 120, then 120
    // again, it is answered on the third read.
    const bool settled = acceptance::waitFor(
        [&] {
            for (const auto& node : nodes(pid)) {
                if (!match(node)) continue;
                const bool still = last && last->path == node.path && last->extents == node.extents;
                last = node;
                return still;
            }
            // A read without a match starts the comparison over, so an element that vanishes and
            // returns must again be seen twice in a row.
            last.reset();
            return false;
        },
        limit);
    // At the limit `last` may hold an element still in motion, so it is not handed out.
    return settled ? last : std::nullopt;
}

// One line for each element, from a fresh read, which may already differ from what an earlier
// `waitFor` saw.
std::string AccessibilityTree::describe(qint64 pid) const {
    std::string lines;
    for (const auto& node : nodes(pid)) {
        const auto& box = node.extents;
        lines += QStringLiteral("%1 \"%2\" (%3) at %4,%5 %6x%7\n")
                     .arg(node.role, node.name, node.description)
                     .arg(box.x())
                     .arg(box.y())
                     .arg(box.width())
                     .arg(box.height())
                     .toStdString();
    }
    return lines;
}

// Clicks where the node stood when it was read, without looking again, so the node should come
// from a recent `waitFor`.
bool AccessibilityTree::click(const Node& node) {
    const auto centre = node.centre();
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

}  // namespace acceptance
