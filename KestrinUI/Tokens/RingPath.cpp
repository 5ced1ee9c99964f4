/*
 * Writes rounded rectangles as SVG path text. `band` joins an outer and an inset one, both running
 * clockwise, so only an even-odd fill leaves the inside open.
 */
#include "KestrinUI/Tokens/RingPath.h"

#include <algorithm>

namespace kestrin::ui {

QString RingPath::roundedRect(double x, double y, double width, double height, double radius) {
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const auto n = [](double v) { return QString::number(v, 'g', 10); };
    const double right = x + width;
    const double bottom = y + height;
    return QStringLiteral(
               "M%1 %2 L%3 %2 A%4 %4 0 0 1 %5 %6 L%5 %7 A%4 %4 0 0 1 %3 %8 L%1 %8 "
               "A%4 %4 0 0 1 %9 %7 L%9 %6 A%4 %4 0 0 1 %1 %2 Z")
        .arg(n(x + r), n(y), n(right - r), n(r), n(right), n(y + r), n(bottom - r), n(bottom), n(x));
}

QString RingPath::band(double width, double height, double radius, double line) {
    if (width <= 2 * line || height <= 2 * line || line <= 0) return {};
    return roundedRect(0, 0, width, height, radius) + QLatin1Char(' ') +
           roundedRect(line, line, width - 2 * line, height - 2 * line, std::max(0.0, radius - line));
}

}  // namespace kestrin::ui
