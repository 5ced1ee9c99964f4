#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace porvalis {

// The status controller's hold on its tray item, so that tests see what it shows without a tray
// host. Main thread.
class TrayPort {
public:
    virtual ~TrayPort() = default;

    // A tray host exists to show the item in.
    virtual bool available() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    // The colour the tray asks its icons to draw in; none when it gives none.
    virtual std::optional<QColor> panelInk() const = 0;
    // The only text a tray item shows assistive tools.
    virtual void setToolTip(const QString& text) = 0;
    // The item the menu-bar panel hangs from; activating it toggles the panel.
    virtual QSystemTrayIcon* item() = 0;

    // A QSystemTrayIcon: a StatusNotifierItem where the desktop runs a watcher, else an XEmbed icon.
    static std::unique_ptr<TrayPort> live();
};

}  // namespace porvalis
