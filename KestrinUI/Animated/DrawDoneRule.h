#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <optional>

#include "KestrinUI/Animated/StateFace.h"

namespace kestrin::ui {

// Whether a state badge shows its done face as the self-drawing check: only after a change on
// screen from a face that is not done to done. A badge made as done, or turned done off screen,
// shows the still disc; done, then working, then done again draws once more.
class DrawDoneRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kestrin::ui::StateFace face READ face WRITE setFace NOTIFY faceChanged)
    Q_PROPERTY(bool offscreen READ offscreen WRITE setOffscreen NOTIFY offscreenChanged)
    Q_PROPERTY(bool drawDone READ drawDone NOTIFY drawDoneChanged)

public:
    // After a change to `now` from `before` (none: the first face).
    static bool drawDone(std::optional<StateFace> before, StateFace now, bool offscreen);

    using QObject::QObject;
    StateFace face() const { return face_.value_or(StateFace()); }
    void setFace(StateFace face);
    bool offscreen() const { return offscreen_; }
    void setOffscreen(bool offscreen);
    bool drawDone() const { return drawDone_; }

signals:
    void faceChanged();
    void offscreenChanged();
    void drawDoneChanged();

private:
    std::optional<StateFace> face_;
    bool offscreen_ = false;
    bool drawDone_ = false;
};

}  // namespace kestrin::ui
