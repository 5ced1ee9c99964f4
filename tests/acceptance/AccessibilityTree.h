#pragma once
#include <QDBusConnection>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace acceptance {

using namespace std::chrono_literals;

// The accessibility tree of a running program, read over the AT-SPI bus the way assistive tools
// read it: names, roles and screen positions of its windows' elements. The program must run with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on this session bus (at-spi2-core starts the AT-SPI bus).
class AccessibilityTree {
public:
    struct Node {
        QString service;
        QString path;
        QString name;
        QString role;
        QString description;
        QRect extents;  // on the screen

        QPoint centre() const { return extents.center(); }
    };

    // Connects to the session's AT-SPI bus; nothing is read when there is none.
    AccessibilityTree();
    ~AccessibilityTree();
    AccessibilityTree(const AccessibilityTree&) = delete;
    AccessibilityTree& operator=(const AccessibilityTree&) = delete;

    bool connected() const { return connected_; }

    // Every element of the program with process id `pid`, in tree order; none when it has not
    // registered yet.
    std::vector<Node> nodes(qint64 pid) const;

    // The first element that `match` takes, waiting up to `limit` for one to appear and stand still.
    std::optional<Node> waitFor(qint64 pid, const std::function<bool(const Node&)>& match,
                                std::chrono::milliseconds limit = 60s) const;
    // The elements as lines of role, name and place, for a failing test to show.
    std::string describe(qint64 pid) const;
    // Clicks the element's centre with the pointer, as a user does (xdotool on the display).
    static bool click(const Node& node);

private:
    void walk(const QString& service, const QString& path, std::vector<Node>& into, int depth) const;

    QString connectionName_;
    QDBusConnection bus_;
    bool connected_ = false;
};

}  // namespace acceptance
