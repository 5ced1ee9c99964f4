/*
 * Decides at each change of face whether the check is drawn, and keeps that answer until the face
 * changes again; setOffscreen alone leaves it as it is.
 */
#include "KestrinUI/Animated/DrawDoneRule.h"

namespace kestrin::ui {

bool DrawDoneRule::drawDone(std::optional<StateFace> before, StateFace now, bool offscreen) {
    const auto done = StateFace::done();
    return before && !offscreen && now == done && *before != done;
}

void DrawDoneRule::setFace(StateFace face) {
    if (face_ == face) return;
    // Needs the old face, so it runs before face_ is overwritten.
    const bool draws = drawDone(face_, face, offscreen_);
    face_ = face;
    emit faceChanged();
    if (draws != drawDone_) {
        drawDone_ = draws;
        emit drawDoneChanged();
    }
}

void DrawDoneRule::setOffscreen(bool offscreen) {
    if (offscreen == offscreen_) return;
    offscreen_ = offscreen;
    emit offscreenChanged();
}

}  // namespace kestrin::ui
