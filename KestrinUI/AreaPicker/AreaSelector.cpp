/*
 * Runs one drag-to-select pick at a time across the screens. pick() stores the callback and opens
 * an overlay per screen, and the overlays report back through begin(), drag(), end() and cancel().
 * Both ways of ending a pick go through finish(), which takes the overlays down and answers later.
 * The stored callback doubles as the running flag: once it is empty, late reports from an overlay
 * do nothing.
 */
#include "AreaSelector.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "AreaGeometry.h"
#include "KestrinUI/X11/X11Props.h"
#include "SelectionCanvas.h"
#include "SelectionOverlay.h"

namespace kestrin::ui {

AreaSelector::AreaSelector(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

// The override cursor belongs to the whole application, so a pick cut short here must still pop
// it.
AreaSelector::~AreaSelector() {
    if (picking()) QGuiApplication::restoreOverrideCursor();
}

void AreaSelector::pick(const Look& look, Done done) {
    if (picking()) {
        done(std::nullopt);
        return;
    }
    done_ = std::move(done);
    start_.reset();
    // Read before any overlay is shown, because activating an overlay can change which window is
    // active.
    previousWindow_ = X11Props::window(X11Props::root(), "_NET_ACTIVE_WINDOW");

    const auto pointer = QPointF(QCursor::pos());
    for (auto* screen : QGuiApplication::screens()) {
        auto overlay = std::make_unique<SelectionOverlay>(*this, screen);
        overlay->canvas().setAccent(look.accent);
        overlay->canvas().setHint(look.hint);
        overlay->canvas().setShowsHint(QRectF(screen->geometry()).contains(pointer));
        overlays_.push_back(std::move(overlay));
    }
    // Wayland places no window: a full-screen one at least covers its screen.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    for (const auto& overlay : overlays_) wayland ? overlay->showFullScreen() : overlay->show();
    // The overlay under the pointer asks for the keyboard, so that Escape reaches its key handler.
    for (const auto& overlay : overlays_) {
        if (overlay->geometry().contains(pointer.toPoint())) {
            overlay->requestActivate();
            break;
        }
    }
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
}

// Dragging to the start point at once replaces any earlier selection with an empty one.
void AreaSelector::begin(QPointF point) {
    if (!picking()) return;
    start_ = point;
    for (const auto& overlay : overlays_) overlay->canvas().setShowsHint(false);
    drag(point);
}

// Each overlay gets the whole rectangle in its own coordinates, so one drag can span screens. On a
// screen whose origin is (1920, 0), a rectangle starting at x 1900 starts at -20.
void AreaSelector::drag(QPointF point) {
    if (!picking() || !start_) return;
    const auto rect = AreaGeometry::dragRect(*start_, point);
    for (const auto& overlay : overlays_) {
        overlay->canvas().setSelection(AreaGeometry::onScreen(rect, overlay->geometry().topLeft()));
    }
}

void AreaSelector::end(QPointF point) {
    if (!picking()) return;
    // A release with no press before it, as when the button was already down when the pick opened,
    // answers none.
    if (!start_) {
        finish(std::nullopt);
        return;
    }
    QList<QRectF> screens;
    for (auto* screen : QGuiApplication::screens()) screens << QRectF(screen->geometry());
    finish(AreaGeometry::answer(AreaGeometry::dragRect(*start_, point), screens));
}

void AreaSelector::cancel() {
    finish(std::nullopt);
}

void AreaSelector::finish(std::optional<QRectF> rect) {
    if (!picking()) return;
    // Emptying done_ first makes picking() false, so a report arriving while the overlays close
    // cannot finish the pick twice.
    auto done = std::exchange(done_, nullptr);
    QGuiApplication::restoreOverrideCursor();
    for (const auto& overlay : overlays_) overlay->close();
    // The overlay whose event led here is still on the stack: it goes once the event is over.
    for (auto& overlay : overlays_) overlay.release()->deleteLater();
    overlays_.clear();
    start_.reset();

    // The answer comes once this call and the event that led here are over, a picked rectangle
    // only after the overlays have had time to leave the screen.
    auto answer = [this, done = std::move(done), rect] {
        handBackFocus();
        done(rect);
    };
    if (rect) {
        // The selector may be destroyed during the delay; the QPointer then drops the answer.
        scheduler_->after(settle, [self = QPointer<AreaSelector>(this), answer = std::move(answer)] {
            if (self) answer();
        });
    } else {
        QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
    }
}

// An unreadable or zero window means there is nothing to return to. A window of this process is
// left alone, while one without a process id is still activated.
void AreaSelector::handBackFocus() const {
    if (!previousWindow_ || *previousWindow_ == 0) return;
    const auto pid = X11Props::cardinal(*previousWindow_, "_NET_WM_PID");
    if (pid && static_cast<qint64>(*pid) == QCoreApplication::applicationPid()) return;
    X11Props::activate(*previousWindow_, 0);
}

}  // namespace kestrin::ui
