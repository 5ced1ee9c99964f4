/*
 * Carries out the animation steps on a real window and its content item. Opacity and scale have an
 * animation each, so stopping the growth leaves a fade running. setContent must come before any
 * animation, since it gives both their target. The fade serves both directions, and fadingOut_
 * tells which one it was last started for.
 */
#include "KestrinUI/Panels/WindowPanelSurface.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace kestrin::ui {

namespace {

QQuickItem::TransformOrigin originNear(QPointF anchor) {
    using O = QQuickItem::TransformOrigin;
    static constexpr O grid[3][3] = {{O::TopLeft, O::Top, O::TopRight},
                                     {O::Left, O::Center, O::Right},
                                     {O::BottomLeft, O::Bottom, O::BottomRight}};
    // Rounds a unit coordinate to 0, 1 or 2: 0.5 gives 1 and 1 gives 2, so the anchor (0.5, 1)
    // picks row 2, column 1, the bottom centre. Values outside 0 to 1 are clamped to the grid.
    const auto third = [](double unit) { return std::clamp(static_cast<int>(std::lround(unit * 2)), 0, 2); };
    return grid[third(anchor.y())][third(anchor.x())];
}

// Durations come in seconds, while Qt's animations take whole milliseconds: 0.1 becomes 100.
int milliseconds(const Motion::Animation& animation) {
    return static_cast<int>(std::lround(animation.duration * 1000));
}

}  // namespace

WindowPanelSurface::WindowPanelSurface(QQuickWindow* window, QObject* parent)
    : QObject(parent), window_(window) {
    fade_.setPropertyName("opacity");
    growth_.setPropertyName("scale");
}

void WindowPanelSurface::setContent(QQuickItem* content) {
    content_ = content;
    fade_.setTargetObject(content);
    growth_.setTargetObject(content);
}

bool WindowPanelSurface::isVisible() const {
    return window_ && window_->isVisible();
}

double WindowPanelSurface::currentOpacity() const {
    return content_ ? content_->opacity() : 0;
}

void WindowPanelSurface::showPanel(bool makeKey) {
    if (!window_) return;
    window_->show();
    window_->raise();
    if (makeKey) window_->requestActivate();
}

void WindowPanelSurface::hidePanel() {
    if (window_) window_->hide();
}

void WindowPanelSurface::fadeIn(double from, const Motion::Animation& timing) {
    fade_.stop();
    fade_.setStartValue(from);
    fade_.setEndValue(1.0);
    fade_.setDuration(milliseconds(timing));
    fade_.setEasingCurve(timing.easing);
    fade_.start();
}

void WindowPanelSurface::grow(double scale, QPointF anchor, const Motion::Animation& spring) {
    if (!content_) return;
    growth_.stop();
    content_->setTransformOrigin(originNear(anchor));
    growth_.setStartValue(scale);
    growth_.setEndValue(1.0);
    growth_.setDuration(milliseconds(spring));
    growth_.setEasingCurve(spring.easing);
    growth_.start();
}

void WindowPanelSurface::stopGrow() {
    growth_.stop();
    // A spring stopped midway would leave the item at whatever scale it had reached.
    if (content_) content_->setScale(1);
}

void WindowPanelSurface::fadeOut(const Motion::Animation& timing) {
    fade_.stop();
    // Stays set after the animation has ended, until stopFadeOut, so an item left at opacity 0 is
    // still restored.
    fadingOut_ = true;
    // Starting from the present opacity avoids a jump when the panel is dismissed during its
    // fade-in.
    fade_.setStartValue(currentOpacity());
    fade_.setEndValue(0.0);
    fade_.setDuration(milliseconds(timing));
    fade_.setEasingCurve(timing.easing);
    fade_.start();
}

void WindowPanelSurface::stopFadeOut() {
    // Without this test, presenting again during a fade-in would cut it short and jump to full
    // opacity.
    if (!fadingOut_) return;
    fade_.stop();
    fadingOut_ = false;
    if (content_) content_->setOpacity(1);
}

}  // namespace kestrin::ui
