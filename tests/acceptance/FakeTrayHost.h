#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace acceptance {

// The desktop's tray host on a bus connection of its own: owns org.kde.StatusNotifierWatcher,
// says a host is there (so Qt shows tray items on the bus) and keeps every item registered. The
// test clicks an item as the host would, through the item's own Activate.
class FakeTrayHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    FakeTrayHost();
    ~FakeTrayHost() override;

    bool registered() const { return registered_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

    // Clicks the item registered as `service` at the screen point (x, y); answers whether it took it.
    bool activate(const QString& service, int x, int y);

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QDBusConnection bus_;
    bool registered_ = false;
    QStringList items_;
};

}  // namespace acceptance
