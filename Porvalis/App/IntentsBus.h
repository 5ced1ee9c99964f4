#pragma once
#include <QDBusVirtualObject>
#include <QString>
#include <functional>

#include "Porvalis/App/AppIntents.h"

namespace porvalis {

// The scripting actions on the session bus, on the object "/" of the bus name that is the bundle
// identifier, interface "<bundle id>.Intents": OpenApp(s) -> s, CheckForAppUpdates() -> s (answered
// once the check has ended), Apps(as) -> a(ss), SuggestedApps() -> a(ss); failures are the errors
// "<interface>.Error.NotReady", ".NotInBox", ".NotInstalled" and ".Offline" with the localized
// text. Also org.freedesktop.Application.Activate, which a second launch calls. Main thread.
class IntentsBus final : public QDBusVirtualObject {
public:
    IntentsBus(QString bundleId, AppIntents intents, std::function<void()> activate);

    QString interfaceName() const { return interface_; }
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString interface_;
    AppIntents intents_;
    std::function<void()> activate_;
};

}  // namespace porvalis
