#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <memory>
#include <optional>

#include "KestrinUI/Animated/LoopGate.h"
#include "KestrinUI/Core/Scheduler.h"

class QQuickWindow;

namespace kestrin::ui {

// The one item every endlessly repeating animation of the kit rests on. The owner gives it one
// QML animation as `loop` (set to repeat, not running) and the item alone starts and stops it, as
// `LoopGate` says: only in a shown window, without reduced motion and within `stopsAfter`.
// X11 and Wayland do not tell a window that it is covered, so "not shown" means hidden, minimised
// or unexposed: a window that is merely covered keeps its loops. A stopped loop is stopped where
// it stood: owners put their picture back at rest on `runningChanged`.
// `draw(appearance)` ("light" or "dark") is called at once when set (once the item is complete),
// and again on a resize, a new device pixel ratio, a new window and a flip of the desktop's
// appearance. The item takes no mouse buttons and no hover, so clicks reach what lies beneath.
// Main thread only.
class LoopLayerView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* loop READ loop WRITE setLoop NOTIFY loopChanged)
    Q_PROPERTY(QVariant stopsAfter READ stopsAfter WRITE setStopsAfter NOTIFY stopsAfterChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool expired READ expired WRITE setExpired NOTIFY expiredChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QJSValue draw READ draw WRITE setDraw NOTIFY drawChanged)
    Q_PROPERTY(qreal pixelRatio READ pixelRatio NOTIFY pixelRatioChanged)

public:
    explicit LoopLayerView(QQuickItem* parent = nullptr);
    ~LoopLayerView() override;

    QObject* loop() const { return loop_; }
    // Every assignment, even of the same animation, clears `expired` and restarts the loop.
    void setLoop(QObject* loop);
    // Seconds, or undefined for no limit. Takes effect when the loop is next put on with no
    // deadline pending.
    QVariant stopsAfter() const;
    void setStopsAfter(const QVariant& seconds);
    bool reduceMotion() const { return gate_.reduceMotion(); }
    void setReduceMotion(bool reduce);
    bool expired() const { return gate_.isExpired(); }
    void setExpired(bool expired);
    bool running() const { return gate_.isRunning(); }
    QJSValue draw() const { return draw_; }
    void setDraw(const QJSValue& draw);
    // The window's device pixel ratio, or 2 without a window.
    qreal pixelRatio() const;

    // With restart the loop is taken off and its deadline dropped first.
    Q_INVOKABLE void refresh(bool restart);
    Q_INVOKABLE void redraw();

signals:
    void loopChanged();
    void stopsAfterChanged();
    void reduceMotionChanged();
    void expiredChanged();
    void runningChanged();
    void drawChanged();
    void pixelRatioChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QQuickWindow* window);
    bool windowShown() const;
    // Reads the window's facts anew, once the event loop turns.
    void refreshSoon();
    // Runs a gate call and sends the signals of what it changed.
    template <class Call>
    void change(Call call);
    void cancelDeadline();

    LoopGate gate_;
    QPointer<QObject> loop_;
    QPointer<QObject> started_;
    QPointer<QQuickWindow> window_;
    QList<QMetaObject::Connection> following_;
    std::shared_ptr<Scheduler> scheduler_;
    std::optional<Scheduler::Handle> deadline_;
    QJSValue draw_;
};

}  // namespace kestrin::ui
