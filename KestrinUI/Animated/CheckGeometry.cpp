/*
 * Works out a check mark's disc, points and stroke width from the size of a view. The points are
 * measured from the disc's own corner, not the view's, and shape passes the same numbers to QML as
 * a map.
 */
#include "KestrinUI/Animated/CheckGeometry.h"

#include <QLineF>
#include <algorithm>

#include "KestrinUI/Core/YFlip.h"

namespace kestrin::ui {
namespace {

// The design draws the check in the disc's y-up space, as fractions of its side.
QPointF inDisc(qreal x, qreal y, qreal side) {
    return yFlipped(QRectF(x * side, y * side, 0, 0), side).topLeft();
}

}  // namespace

qreal CheckGeometry::Shape::length() const {
    return QLineF(start, corner).length() + QLineF(corner, end).length();
}

CheckGeometry::Shape CheckGeometry::of(QSizeF view) {
    // A view of 100 by 60 gives side 60 and a disc at (20, 0). A negative size counts as 0.
    const auto side = std::max<qreal>(0, std::min(view.width(), view.height()));
    return {
        .disc = {(view.width() - side) / 2, (view.height() - side) / 2, side, side},
        .start = inDisc(0.29, 0.52, side),
        .corner = inDisc(0.44, 0.37, side),
        .end = inDisc(0.72, 0.65, side),
        .lineWidth = std::max<qreal>(0.1 * side, 1.5),
    };
}

QVariantMap CheckGeometry::shape(qreal width, qreal height) const {
    const auto shape = of({width, height});
    return {{QStringLiteral("disc"), shape.disc},           {QStringLiteral("start"), shape.start},
            {QStringLiteral("corner"), shape.corner},       {QStringLiteral("end"), shape.end},
            {QStringLiteral("lineWidth"), shape.lineWidth}, {QStringLiteral("length"), shape.length()}};
}

}  // namespace kestrin::ui
