/*
 * Feeds the window's state, reduced motion and the owner's loop into a LoopGate, whose effects
 * start and stop the QML animation and keep its deadline timer. Gate calls that can alter the
 * running or expired state go through change(), which emits the matching signals afterwards.
 * Window facts arrive through follow(), which tracks one window at a time, and through an event
 * filter. Separately, redraw() calls the owner's draw function with the current appearance.
 */
#include "KestrinUI/Animated/LoopLayerView.h"

#include <QtQml/qqmlinfo.h>
#include <QQuickWindow>
#include <chrono>

#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Tokens/DesktopLook.h"

namespace kestrin::ui {

LoopLayerView::LoopLayerView(QQuickItem* parent)
    : QQuickItem(parent),
      gate_({
          .start =
              [this] {
                  // Remembers which animation was started, since `loop_` may already hold the next
                  // one when the stop effect runs.
                  started_ = loop_;
                  if (started_) QMetaObject::invokeMethod(started_, "start");
              },
          .stop =
              [this] {
                  if (started_) QMetaObject::invokeMethod(started_, "stop");
                  started_ = nullptr;
              },
          .armDeadline =
              [this](double seconds) {
                  cancelDeadline();
                  const auto delay = std::chrono::duration<double>(seconds);
                  deadline_ = scheduler_->after(std::chrono::duration_cast<Scheduler::Clock::duration>(delay),
                                                [this] {
                                                    // The handle is dropped before the gate is told: a
                                                    // handler of the signals that follow may set a new
                                                    // loop and arm a new deadline, whose handle a later
                                                    // reset would lose.
                                                    deadline_.reset();
                                                    change([this] { gate_.deadlinePassed(); });
                                                });
              },
          .cancelDeadline = [this] { cancelDeadline(); },
      }),
      scheduler_(QtScheduler::shared()) {
    connect(DesktopLook::instance(), &DesktopLook::darkChanged, this, &LoopLayerView::redraw);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

// The item calls off its pending deadline when it goes, so the deadline never outlives it.
LoopLayerView::~LoopLayerView() {
    cancelDeadline();
    if (window_) window_->removeEventFilter(this);
}

void LoopLayerView::cancelDeadline() {
    if (deadline_) deadline_->cancel();
    deadline_.reset();
}

template <class Call>
void LoopLayerView::change(Call call) {
    // Only the states before and after the call are compared, so a restart that stops and starts a
    // running loop emits no runningChanged.
    const bool wasRunning = gate_.isRunning();
    const bool wasExpired = gate_.isExpired();
    call();
    if (wasExpired != gate_.isExpired()) emit expiredChanged();
    if (wasRunning != gate_.isRunning()) emit runningChanged();
}

void LoopLayerView::setLoop(QObject* loop) {
    const bool changed = loop != loop_;
    // Stored before the gate is called, because the start effect reads `loop_`.
    loop_ = loop;
    // The restart stops the animation that was started (`started_`), whichever comes next.
    change([&] { gate_.setLoop(loop != nullptr); });
    if (changed) emit loopChanged();
}

QVariant LoopLayerView::stopsAfter() const {
    const auto seconds = gate_.stopsAfter();
    return seconds ? QVariant(*seconds) : QVariant();
}

void LoopLayerView::setStopsAfter(const QVariant& seconds) {
    const bool none = !seconds.isValid() || seconds.isNull();
    gate_.setStopsAfter(none ? std::nullopt : std::optional<double>(seconds.toDouble()));
    emit stopsAfterChanged();
}

void LoopLayerView::setReduceMotion(bool reduce) {
    if (reduce == gate_.reduceMotion()) return;
    change([&] { gate_.setReduceMotion(reduce); });
    emit reduceMotionChanged();
}

void LoopLayerView::setExpired(bool expired) {
    // Only the flag changes here. The gate looks at it on its next refresh, so setting it to true
    // leaves a running loop on until then.
    change([&] { gate_.setExpired(expired); });
}

void LoopLayerView::refresh(bool restart) {
    change([&] {
        // Reporting the window already refreshes the gate without a restart; the call after it
        // applies `restart`.
        gate_.setWindowShown(windowShown());
        gate_.refresh(restart);
    });
}

void LoopLayerView::setDraw(const QJSValue& draw) {
    draw_ = draw;
    emit drawChanged();
    redraw();
}

qreal LoopLayerView::pixelRatio() const {
    return window_ ? window_->effectiveDevicePixelRatio() : 2;
}

void LoopLayerView::componentComplete() {
    QQuickItem::componentComplete();
    redraw();
}

void LoopLayerView::redraw() {
    // The closure reads the owner's items, which are all made only once the component is complete.
    if (!isComponentComplete() || !draw_.isCallable()) return;
    const auto result = draw_.call(
        {QJSValue(DesktopLook::instance()->dark() ? QStringLiteral("dark") : QStringLiteral("light"))});
    // An exception thrown by the closure comes back as an error value and is turned into a
    // warning.
    if (result.isError()) qmlWarning(this) << result.toString();
}

bool LoopLayerView::windowShown() const {
    return window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized &&
           window_->isExposed();
}

void LoopLayerView::refreshSoon() {
    // Queued to the item itself: dropped when the item is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { refresh(false); }, Qt::QueuedConnection);
}

void LoopLayerView::follow(QQuickWindow* window) {
    // The old window's connections and filter go first, so that a single window reports to the
    // item. With null the item just lets go, windowShown() answers false and a running loop stops.
    for (const auto& connection : following_) disconnect(connection);
    following_.clear();
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window) {
        following_.append(connect(window, &QWindow::visibilityChanged, this, &LoopLayerView::refreshSoon));
        following_.append(connect(window, &QObject::destroyed, this, [this] { follow(nullptr); }));
        // Qt tells an item nothing when its window is exposed or unexposed; the window's events do.
        window->installEventFilter(this);
    }
    emit pixelRatioChanged();
    // Read at once rather than queued, so that a loop stops as soon as the item leaves its window.
    change([this] { gate_.setWindowShown(windowShown()); });
}

bool LoopLayerView::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the window handles the event, so the window's state is read later,
    // from the event loop. The event itself is passed on.
    if (watched == window_ && event->type() == QEvent::Expose) refreshSoon();
    return QQuickItem::eventFilter(watched, event);
}

void LoopLayerView::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // The window is null when the item leaves its scene.
        follow(data.window);
        redraw();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        emit pixelRatioChanged();
        redraw();
    }
}

void LoopLayerView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no new drawing.
    if (newGeometry.size() != oldGeometry.size()) redraw();
}

}  // namespace kestrin::ui
