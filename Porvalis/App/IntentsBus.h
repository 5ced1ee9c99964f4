#pragma once
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "Porvalis/App/AppIntents.h"

namespace porvalis {

// The scripting actions on the session bus, on the bus name that is the bundle identifier,
// interface "<bundle id>.Intents": OpenApp(s id) -> s name (answered once the app started or was
// refused), CheckForAppUpdates() -> s summary (answered once the check has ended), Apps(as ids) ->
// a(ss) apps, SuggestedApps() -> a(ss) apps; failures are the errors "<interface>.Error.NotReady",
// ".NotInBox", ".NotInstalled", ".Offline", ".Changed", ".Gone", ".OthersCanChange",
// ".NotAnswering" and ".NotOpened" with the localized text. OpenApp is always answered, also when
// the model goes away while the check before the start is under way. Also
// org.freedesktop.Application.Activate, which a second launch and the desktop call, handing on its platform
// data (the startup id or activation token). An unknown method of either interface answers
// org.freedesktop.DBus.Error.UnknownMethod, arguments of another signature
// org.freedesktop.DBus.Error.InvalidArgs; other interfaces (introspection) are the bus library's. Main
// thread.
class IntentsBus final : public QDBusVirtualObject {
public:
    IntentsBus(QString bundleId, AppIntents intents,
               std::function<void(const QVariantMap& platformData)> activate);

    // The object path that org.freedesktop.Application callers derive from the bus name, by the
    // rule of platform::ApplicationBus::objectPath: "com.example.App-One" -> "/com/example/App_One".
    static QString applicationPath(const QString& bundleId);

    QString interfaceName() const { return interface_; }
    // Registers this object at "/" and at applicationPath(); false when either path is taken.
    bool registerOn(QDBusConnection connection);
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString bundleId_;
    QString interface_;
    AppIntents intents_;
    std::function<void(const QVariantMap& platformData)> activate_;
};

}  // namespace porvalis
