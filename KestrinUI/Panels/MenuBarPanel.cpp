/*
 * Drives a tray icon's panel from activation to dismissal. Showing builds the window, frame and
 * content on the first call, measures the frame, places the window against the icon or pointer,
 * and hands the surface to motion_ for the animation. While isShown_ holds, changes of the frame's
 * implicit size move the window, and the window's size is passed back to the frame. Escape, lost
 * activation, a desktop switch and the icon's toggle all end in close, which runs onClose once per
 * showing.
 */
#include "KestrinUI/Panels/MenuBarPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Panels/MenuWindow.h"
#include "KestrinUI/Panels/WindowPanelSurface.h"
#include "KestrinUI/Windows/HostedPanel.h"

namespace kestrin::ui {

MenuBarPanel::MenuBarPanel(QSystemTrayIcon* item, QQmlComponent* content, const QVariantMap& properties,
                           std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent),
      item_(item),
      component_(content),
      properties_(properties),
      motion_(std::move(scheduler)) {
    if (item_) connect(item_, &QSystemTrayIcon::activated, this, &MenuBarPanel::activated);
    // Queued because close removes the native event filter that is emitting this signal: the
    // filter returns first, then the panel closes.
    connect(&spaces_, &DesktopSwitchWatch::switched, this, &MenuBarPanel::close, Qt::QueuedConnection);
}

void MenuBarPanel::make() {
    // The window doubles as the mark that making was tried, so content that failed to load is not
    // tried again at the next showing.
    if (panel_) return;
    if (beforeWindow) beforeWindow();
    panel_ = std::make_unique<MenuWindow>();
    surface_ = std::make_unique<WindowPanelSurface>(panel_.get());
    panel_->onEscape = [self = QPointer<MenuBarPanel>(this)] {
        if (self) self->close();
    };
    connect(panel_.get(), &QWindow::activeChanged, this, &MenuBarPanel::activeChanged);

    auto* engine = component_ ? component_->engine() : nullptr;
    if (engine) {
        QQmlComponent frame(engine);
        frame.setData("import KestrinUI\nMenuBarPanelFrame {}",
                      QUrl(QStringLiteral("menu-bar-panel-frame.qml")));
        frame_ = qobject_cast<QQuickItem*>(frame.create());
        // A content loading in the background is waited for.
        if (component_->isLoading()) component_->loadUrl(component_->url(), QQmlComponent::PreferSynchronous);
        if (component_->isReady())
            content_ = qobject_cast<QQuickItem*>(component_->createWithInitialProperties(properties_));
    }
    if (frame_ && content_) {
        // Neither item has an owner after this: the QML engine gives them up and a visual parent
        // does not delete its children. The destructor does.
        QQmlEngine::setObjectOwnership(frame_, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(content_, QQmlEngine::CppOwnership);
        frame_->setParentItem(panel_->contentItem());
        frame_->setProperty("content", QVariant::fromValue(content_.data()));
        surface_->setContent(frame_);
        connect(frame_, &QQuickItem::implicitWidthChanged, this, &MenuBarPanel::resized);
        connect(frame_, &QQuickItem::implicitHeightChanged, this, &MenuBarPanel::resized);
        // Sizes flow one way: the frame's implicit size sets the window's in resized, and the
        // window's size sets the frame's actual size here.
        const auto fit = [this] {
            if (frame_) frame_->setSize(panel_->size());
        };
        connect(panel_.get(), &QWindow::widthChanged, this, fit);
        connect(panel_.get(), &QWindow::heightChanged, this, fit);
    }
    if (onMade) onMade(frame_ && content_ ? content_.data() : nullptr);
}

QQuickItem* MenuBarPanel::content() {
    make();
    return content_;
}

MenuBarPanel::~MenuBarPanel() {
    // Runs before the members go, so the items are deleted while the window still exists. Either
    // pointer may be null.
    delete content_;
    delete frame_;
}

QSizeF MenuBarPanel::measure() const {
    return HostedPanel::fittingSize(frame_);
}

void MenuBarPanel::show(int) {
    if (!item_) return;
    make();
    const QRect icon = item_->geometry();
    const QPoint pointer = pointerKnown_ ? pointer_ : QCursor::pos();
    // A bare pointer position becomes an empty rectangle, whose centre and edges are all that
    // point, so the placement needs no second case.
    const QRectF anchor = icon.isValid() ? QRectF(icon) : QRectF(pointer, QSizeF(0, 0));
    QScreen* screen = QGuiApplication::screenAt(anchor.center().toPoint());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    placement_ = PanelPlacement::place(anchor, measure(), screen->availableGeometry(), screen->geometry());
    panel_->setGeometry(placement_.frame.toRect());
    isShown_ = true;
    const bool reduced = frame_ ? Environment::of(frame_)->reduceMotion() : true;
    // The panel grows out of the side facing the anchor: (0.5, 0) is its top centre, (0.5, 1) its
    // bottom centre when it opens upwards.
    motion_.present(*surface_, true, reduced, 0.96, QPointF(0.5, placement_.growsUp ? 1 : 0));
    spaces_.start();
}

void MenuBarPanel::close() {
    if (!isShown_) return;
    // Cleared before the window is hidden, so the loss of activation that hiding brings finds the
    // panel closed already and does not run onClose again.
    isShown_ = false;
    spaces_.stop();
    const bool reduced = frame_ ? Environment::of(frame_)->reduceMotion() : true;
    motion_.dismiss(*surface_, reduced);
    if (onClose) onClose();
}

void MenuBarPanel::toggle() {
    if (isShown_) {
        close();
    } else {
        show();
    }
}

QQuickWindow* MenuBarPanel::shownPanel() const {
    return isShown_ ? panel_.get() : nullptr;
}

void MenuBarPanel::activated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) return;
    ++activations_;
    pointer_ = QCursor::pos();
    pointerKnown_ = true;
    toggle();
}

void MenuBarPanel::activeChanged() {
    if (panel_->isActive() || !isShown_) return;
    // A click on the icon takes the activation away first; its toggle then closes the panel, so
    // wait one turn to see whether it comes.
    QTimer::singleShot(0, this, [this, seen = activations_] {
        if (activations_ == seen) close();
    });
}

void MenuBarPanel::resized() {
    // A hidden panel needs no update, as show measures afresh.
    if (!isShown_) return;
    placement_.frame = placement_.resized(measure());
    panel_->setGeometry(placement_.frame.toRect());
}

}  // namespace kestrin::ui
