#pragma once
#include <QDBusConnection>
#include <QObject>

#include "KestrinUI/System/NotchBus.h"

class QDBusMessage;
class QDBusServiceWatcher;

namespace kestrin::ui {

// Notch notifications as D-Bus signals on a bus connection (the session bus unless given): a name
// is split at its last dot into interface and member, sent from the path "/" with the text as its
// one string argument. A received signal carries the sender's process id as the bus reports it.
class SessionNotchBus : public QObject, public NotchBus {
    Q_OBJECT
public:
    explicit SessionNotchBus(QDBusConnection connection = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);
    ~SessionNotchBus() override;

    // False when the bus could not be reached; then nothing is sent or heard.
    bool isConnected() const;

    void post(const QString& name, const QString& text) override;
    void setReceiver(NotchBusReceiver receiver) override;
    void watch(const QString& sender) override;
    void unwatch(const QString& sender) override;

private slots:
    void deliver(const QDBusMessage& message);

private:
    QDBusConnection connection_;
    QDBusServiceWatcher* watcher_;
    NotchBusReceiver receiver_;
};

}  // namespace kestrin::ui
