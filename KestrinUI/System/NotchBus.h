#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace kestrin::ui {

// One notch notification from another process, as the bus delivered it.
struct NotchMessage {
    QString name;               // the full dotted name, as `NotchClaim` spells it
    QString text;               // the poster's own word for its process id
    QString sender;             // the poster's unique bus name
    std::optional<qint64> pid;  // the poster's process id as the bus knows it; none when unknown
};

// What a receiver of notch notifications hears: messages, and watched senders leaving the bus.
struct NotchBusReceiver {
    std::function<void(const NotchMessage&)> message;
    std::function<void(const QString& sender)> vanished;
};

// The channel between the family's apps over which the notch is claimed. The live one is the
// session bus (`SessionNotchBus`); tests use a fake.
class NotchBus {
public:
    virtual ~NotchBus() = default;
    // Broadcasts `name` with `text` to every other process and returns once the bus has it.
    virtual void post(const QString& name, const QString& text) = 0;
    // Where other processes' notifications go; this process's own are never delivered.
    virtual void setReceiver(NotchBusReceiver receiver) = 0;
    // Reports `sender` through `vanished` when it leaves the bus, until unwatched.
    virtual void watch(const QString& sender) = 0;
    virtual void unwatch(const QString& sender) = 0;
};

}  // namespace kestrin::ui
