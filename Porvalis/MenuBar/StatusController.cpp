#include "Porvalis/MenuBar/StatusController.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Panels/MenuBarPanel.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "Porvalis/MenuBar/StatusIcon.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Grid/GridLogic.h"

namespace porvalis {

StatusController::StatusController(PorvalisModel& model, std::unique_ptr<TrayPort> port, QQmlEngine& engine,
                                   std::function<void()> openWindow, std::function<void()> openSettings,
                                   std::function<void()> awaitGraphics, QObject* parent)
    : QObject(parent),
      model_(model),
      port_(std::move(port)),
      menu_(&engine),
      openWindow_(std::move(openWindow)),
      openSettings_(std::move(openSettings)) {
    // Loaded once the event loop runs, after the launch: loaded now, the menu's types would stand
    // in line before the main window's. An activation before then loads it first (connected
    // before the panel's own).
    QTimer::singleShot(0, this, &StatusController::loadMenu);
    if (auto* item = port_->item())
        connect(item, &QSystemTrayIcon::activated, this, &StatusController::loadMenu);
    panel_ = std::make_unique<kestrin::ui::MenuBarPanel>(
        port_->item(), &menu_,
        QVariantMap{{"model", QVariant::fromValue(&model_)}, {"calls", QVariant::fromValue<QObject*>(this)}});
    panel_->beforeWindow = std::move(awaitGraphics);
    panel_->onMade = [this](QQuickItem* menu) {
        if (menu) {
            kestrin::ui::Environment::of(menu)->setAccent(model_.context().accent());
        } else {
            qCritical("%s", qPrintable(menu_.errorString()));
        }
    };

    connect(&model_, &PorvalisModel::cardsChanged, this, &StatusController::redraw);
    connect(kestrin::ui::DesktopLook::instance(), &kestrin::ui::DesktopLook::darkChanged, this,
            &StatusController::redraw);
    redraw();
    // The change signal fires on changes only: an equal value is not applied again.
    connect(&model_, &PorvalisModel::showInMenuBarChanged, this, &StatusController::applyVisibility);
    applyVisibility();
}

StatusController::~StatusController() = default;

void StatusController::loadMenu() {
    if (menu_.isNull())
        menu_.loadUrl(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Porvalis/MenuBar/StatusMenu.qml")),
                      QQmlComponent::Asynchronous);
}

kestrin::ui::MenuBarPanel& StatusController::panel() {
    loadMenu();
    return *panel_;
}

void StatusController::toggle() {
    panel().toggle();
}

void StatusController::openWindow() const {
    if (openWindow_) openWindow_();
}

void StatusController::openSettings() const {
    if (openSettings_) openSettings_();
}

void StatusController::close() {
    panel_->close();
}

void StatusController::redraw() {
    const bool badge = GridLogic::updateCount(model_.cards()) > 0;
    const auto ink = port_->panelInk();
    // Cards change with every step of a job; the tray host repaints on every icon it is handed.
    if (drawn_ == std::pair(badge, ink)) return;
    drawn_ = std::pair(badge, ink);
    port_->setIcon(StatusIcon::icon(badge, ink));
    port_->setToolTip(
        StatusIcon::description(QString::fromStdString(model_.context().product().name), badge));
}

void StatusController::applyVisibility() {
    const bool shown = model_.showInMenuBar() && port_->available();
    if (port_->isVisible() != shown) port_->setVisible(shown);
}

}  // namespace porvalis
