#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>
#include <optional>
#include <vector>

#include "Porvalis/MenuBar/TrayPort.h"

namespace porvalis::test {

// Records what the controller does to its item. Its anchor is an icon never shown: the offscreen
// platform has no tray, and the panel then hangs under the pointer.
class FakeTrayPort final : public TrayPort {
public:
    explicit FakeTrayPort(bool host) : host_(host) {}

    bool available() const override { return host_; }
    bool isVisible() const override { return visible; }
    void setVisible(bool on) override {
        visible = on;
        applied.push_back(on);
    }
    void setIcon(const QIcon& drawn) override {
        icon = drawn;
        ++iconsSet;
    }
    std::optional<QColor> panelInk() const override { return panelInkGiven; }
    void setToolTip(const QString& text) override { toolTip = text; }
    QSystemTrayIcon* item() override { return &anchor; }

    bool visible = false;
    std::vector<bool> applied;
    QIcon icon;
    int iconsSet = 0;
    std::optional<QColor> panelInkGiven;
    QString toolTip;
    QSystemTrayIcon anchor;

private:
    bool host_;
};

}  // namespace porvalis::test
