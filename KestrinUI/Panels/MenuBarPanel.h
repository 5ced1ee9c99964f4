#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "KestrinUI/Panels/DesktopSwitchWatch.h"
#include "KestrinUI/Panels/PanelMotion.h"
#include "KestrinUI/Panels/PanelPlacement.h"

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

namespace kestrin::ui {

class MenuWindow;
class WindowPanelSurface;

// The floating panel that drops from a tray icon like a menu, with QML content clipped to a
// rounded card. Activating the icon toggles it. It hangs under the icon where the tray tells
// where the icon is (XEmbed trays); StatusNotifierItem hosts do not, so it hangs under the pointer
// as it was at the activation. Near the bottom of the screen it opens upwards. It closes on Escape,
// on losing activation (one event-loop turn later, unless the icon was activated meanwhile, as the
// icon's own toggle closes it), and on an X11 desktop switch; Wayland tells of no such switch.
// Sharing types have no Linux form: no capture exclusion. Main thread only.
class MenuBarPanel : public QObject {
    Q_OBJECT

public:
    // `content` is made once, in its engine, with `properties` as its initial (and required)
    // properties, when the panel first shows or its content is first asked for (a program's start
    // makes no window and no content for a panel it may never show), and lives as long as the panel.
    // A `content` still loading in the background (`QQmlComponent::Asynchronous`) is waited for then;
    // one that is not ready then (empty, or failed) makes no content.
    MenuBarPanel(QSystemTrayIcon* item, QQmlComponent* content, const QVariantMap& properties = {},
                 std::shared_ptr<Scheduler> scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~MenuBarPanel() override;

    // `sharingType` is ignored. Nothing without a tray icon.
    void show(int sharingType = 0);
    void close();
    void toggle();
    void pressEscape() { close(); }
    bool isShown() const { return isShown_; }
    // The window while shown, else null.
    QQuickWindow* shownPanel() const;
    // The content, made on first use; null when it could not be made.
    QQuickItem* content();
    std::function<void()> onClose;
    // Called once the content is made, with it (null when it could not be made), before it shows.
    std::function<void(QQuickItem*)> onMade;
    // Called once, just before the panel's window is made: a program that loads the graphics driver
    // on a thread of its own waits for it here, as the first Qt Quick window's making asks the
    // render loop's question that thread is asking.
    std::function<void()> beforeWindow;

private:
    // Makes the window and the content, once.
    void make();
    void activated(QSystemTrayIcon::ActivationReason reason);
    void activeChanged();
    void resized();
    QSizeF measure() const;

    QPointer<QSystemTrayIcon> item_;
    QPointer<QQmlComponent> component_;
    QVariantMap properties_;
    std::unique_ptr<MenuWindow> panel_;
    std::unique_ptr<WindowPanelSurface> surface_;
    PanelMotion motion_;
    DesktopSwitchWatch spaces_;
    QPointer<QQuickItem> frame_;
    QPointer<QQuickItem> content_;
    PanelPlacement placement_;
    bool isShown_ = false;
    // The pointer at the last activation, and how many activations came so far.
    QPoint pointer_;
    bool pointerKnown_ = false;
    long activations_ = 0;
};

}  // namespace kestrin::ui
