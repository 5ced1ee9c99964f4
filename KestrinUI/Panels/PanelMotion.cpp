/*
 * Orders the steps by which a PanelSurface is shown and hidden. Presenting cancels a running
 * fade-out before it starts the fade-in and growth; dismissing starts a fade-out and leaves the
 * hide to the scheduler, or hides at once when there is nothing to animate.
 */
#include "KestrinUI/Panels/PanelMotion.h"

#include <QPointer>

namespace kestrin::ui {

namespace {

Motion::Animation fadeInTiming(bool reduced) {
    if (!reduced) return Motion::quick();
    return Motion::timing(MotionSpec::Timing{0.1, MotionSpec::Curve::easeOut()});
}

}  // namespace

PanelMotion::PanelMotion(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

void PanelMotion::present(PanelSurface& panel, bool makeKey, bool reduceMotion, double scale,
                          QPointF anchor) {
    ++generation_;
    if (!panel.hasContent()) return;
    const bool visible = panel.isVisible();
    // Read before stopFadeOut, which resets the opacity to 1: a panel caught at 0.4 on its way out
    // must fade in from 0.4.
    const double onScreen = panel.currentOpacity();
    const bool fade = !visible || panel.isFadingOut() || onScreen < 1;
    panel.stopFadeOut();
    panel.showPanel(makeKey);
    if (!fade) return;
    // Presenting during a fade-out carries on from the opacity that is on screen.
    panel.fadeIn(visible && onScreen < 1 ? onScreen : 0, fadeInTiming(reduceMotion));
    if (!reduceMotion) panel.grow(scale, anchor, Motion::springy());
}

void PanelMotion::dismiss(PanelSurface& panel, bool reduceMotion) {
    const long ticket = ++generation_;
    panel.stopGrow();
    if (reduceMotion || !panel.isVisible() || !panel.hasContent()) {
        panel.hidePanel();
        return;
    }
    panel.fadeOut(Motion::quickIn());
    scheduler_->after(hideDelay, [self = QPointer<PanelMotion>(this),
                                  guard = QPointer<QObject>(panel.lifetime()), &panel, ticket] {
        // The panel is held by plain reference, so guard has to be tested before it is touched.
        if (!self || !guard || self->generation_ != ticket) return;
        panel.hidePanel();
        // Full opacity comes back only after the hide, or the panel would flash up again.
        panel.stopFadeOut();
    });
}

}  // namespace kestrin::ui
