#pragma once
#include <QPointF>

#include "KestrinUI/Core/Motion.h"

class QObject;

namespace kestrin::ui {

// What `PanelMotion` needs of a floating panel: a window with a content item whose opacity and
// scale it animates. The live one is `WindowPanelSurface`; tests give a recording one.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    // Guards the delayed hide: once this object has gone, the hide does nothing.
    virtual QObject* lifetime() = 0;
    virtual bool isVisible() const = 0;
    virtual bool hasContent() const = 0;
    // The content's opacity as it stands on screen now.
    virtual double currentOpacity() const = 0;
    virtual bool isFadingOut() const = 0;
    // Orders the window in; with `makeKey` it also takes the keyboard.
    virtual void showPanel(bool makeKey) = 0;
    virtual void hidePanel() = 0;
    virtual void fadeIn(double from, const Motion::Animation& timing) = 0;
    // From `scale` about `anchor` (a unit point from the top left) to full size.
    virtual void grow(double scale, QPointF anchor, const Motion::Animation& spring) = 0;
    virtual void stopGrow() = 0;
    virtual void fadeOut(const Motion::Animation& timing) = 0;
    // Drops the fade-out and puts the content back at full opacity.
    virtual void stopFadeOut() = 0;
};

}  // namespace kestrin::ui
