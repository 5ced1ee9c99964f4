/*
 * Backs TrayPort with a real QSystemTrayIcon, handing the calls on to Qt or to TrayInk. The item
 * starts hidden and shows only after setVisible(true).
 */
#include "Porvalis/MenuBar/TrayPort.h"

#include <QSystemTrayIcon>

#include "KestrinUI/WindowPieces/TrayInk.h"

namespace porvalis {
namespace {

class SystemTrayPort final : public TrayPort {
public:
    // Asked anew at each call, since a tray host can come or go while the program runs.
    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool isVisible() const override { return icon_.isVisible(); }
    void setVisible(bool visible) override { icon_.setVisible(visible); }
    void setIcon(const QIcon& icon) override { icon_.setIcon(icon); }
    std::optional<QColor> panelInk() const override { return kestrin::ui::TrayInk::trayForeground(); }
    void setToolTip(const QString& text) override { icon_.setToolTip(text); }
    // The port keeps ownership: the pointer dangles once the port is destroyed.
    QSystemTrayIcon* item() override { return &icon_; }

private:
    QSystemTrayIcon icon_;
};

}  // namespace

std::unique_ptr<TrayPort> TrayPort::live() {
    return std::make_unique<SystemTrayPort>();
}

}  // namespace porvalis
