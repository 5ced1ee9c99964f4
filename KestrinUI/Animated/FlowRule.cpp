/*
 * Computes the timing and dash pattern of a moving stroke, and which step brings its motion in
 * line with what is wanted.
 */
#include "KestrinUI/Animated/FlowRule.h"

#include <cmath>

namespace kestrin::ui {

int FlowRule::periodMs(qreal size, qreal gap) {
    // Dashes of 6 with gaps of 4 make a period of 10, which takes 500 ms.
    return static_cast<int>(std::lround(period(size, gap) / pointsPerSecond * 1000));
}

qreal FlowRule::lineWidth(const QVariant& width, qreal size) {
    // Text that is no number converts to 0 and so falls back to size.
    const bool given = width.isValid() && !width.isNull() && width.toDouble() > 0;
    return given ? width.toDouble() : size;
}

QList<qreal> FlowRule::pattern(qreal size, qreal gap, qreal lineWidth) {
    const qreal w = lineWidth > 0 ? lineWidth : 1;
    return {size / w, gap / w};
}

FlowRule::Step FlowRule::step(bool flowing, bool running) {
    // flowing is the present state and running the wanted one, so the two differing calls for a
    // step.
    if (flowing && !running) return Step::stop;
    if (!flowing && running) return Step::start;
    return Step::keep;
}

QString FlowRule::stepOf(bool flowing, bool running) const {
    switch (step(flowing, running)) {
        case Step::start:
            return QStringLiteral("start");
        case Step::stop:
            return QStringLiteral("stop");
        case Step::keep:
            break;
    }
    return QStringLiteral("keep");
}

}  // namespace kestrin::ui
