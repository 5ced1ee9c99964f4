#pragma once
#include <QDBusConnection>
#include <QString>
#include <optional>

namespace platform {

// The taskbar entry's badge through the launcher API docks and panels listen to
// (com.canonical.Unity.LauncherEntry): a count shown on the program's icon. Main thread.
class DockTile {
public:
    // `desktopEntry` names the program's desktop file, without ".desktop".
    DockTile(QDBusConnection bus, QString desktopEntry);

    // A whole number shows as the count; none (or any other text) hides it.
    void setBadgeLabel(const std::optional<QString>& label);

    static constexpr const char* interfaceName = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* path = "/com/canonical/unity/launcherentry/porvalis";

private:
    QDBusConnection bus_;
    QString appUri_;
};

}  // namespace platform
