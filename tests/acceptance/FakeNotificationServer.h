#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace porvalis::test {

// A notification server on a bus connection of its own: owns org.freedesktop.Notifications,
// answers with the capabilities it was given, records each Notify and sends signals from its own
// connection (or from another one, to forge them).
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notified {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint id;
    };

    explicit FakeNotificationServer(QStringList capabilities = {QStringLiteral("actions"),
                                                                QStringLiteral("body")},
                                    QString connectionName = QStringLiteral("fake-notifications"));
    ~FakeNotificationServer() override;

    bool registered() const { return registered_; }
    const std::vector<Notified>& notified() const { return notified_; }
    // The ids CloseNotification was called with, in order.
    const std::vector<uint>& closed() const { return closed_; }

    // Sends the signals as the server, or from `from` when given.
    void invoke(uint id, const QString& action, const QString& from = {});
    void close(uint id, const QString& from = {});
    // Sends `times` ActionInvoked signals from the connection `from`, each addressed to the
    // connection `to` alone, as a program flooding one listener does.
    void forge(uint id, const QString& action, const QString& from, const QString& to, int times);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void notifiedChanged();
    void closedChanged();

private:
    void send(const QDBusMessage& signal, const QString& from, int times = 1);

    QStringList capabilities_;
    QString connectionName_;
    QDBusConnection bus_;
    bool registered_ = false;
    uint next_ = 1;
    std::vector<Notified> notified_;
    std::vector<uint> closed_;
};

}  // namespace porvalis::test
