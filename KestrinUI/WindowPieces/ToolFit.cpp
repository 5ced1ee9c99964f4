/*
 * Estimates button widths from measured titles and counts how many tools fit in a row. The
 * measurer is passed in, so `count()` does its arithmetic without touching a font; `fitted()`
 * supplies the live one.
 */
#include "KestrinUI/WindowPieces/ToolFit.h"

#include <QFontMetricsF>
#include <cmath>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Tokens/Fonts.h"

namespace kestrin::ui {

namespace {

constexpr double spacing = 4;
// The room between the tools and the pinned ones.
constexpr double gap = 8;

}  // namespace

ToolFit::Measurer ToolFit::liveMeasurer() {
    return [metrics = QFontMetricsF(Fonts().semibold12())](const QString& title) {
        return metrics.horizontalAdvance(title);
    };
}

double ToolFit::estimatedWidth(const QString& title, const Measurer& measure) {
    // The symbol (16) and its gap (6), and 14 on either side.
    return std::ceil(measure(title)) + 16 + 6 + 28;
}

int ToolFit::count(double width, const QStringList& tools, const QStringList& pinned, const QString& more,
                   const Measurer& measure) {
    if (tools.isEmpty()) return 0;
    double pinnedTotal = 0;
    for (const auto& title : pinned) pinnedTotal += estimatedWidth(title, measure) + spacing;
    const double available = width - pinnedTotal - gap;
    double toolsTotal = 0;
    for (const auto& title : tools) toolsTotal += estimatedWidth(title, measure) + spacing;
    // Tested before More takes any room. With buttons of 91, one pinned and a width of 400, 297 is
    // available: three tools need 285 and all fit; four need 380, so More leaves 202 and two fit.
    if (toolsTotal <= available) return static_cast<int>(tools.size());
    double remaining = available - (estimatedWidth(more, measure) + spacing);
    int fitted = 0;
    for (const auto& title : tools) {
        const double needed = estimatedWidth(title, measure) + spacing;
        // Stops at the first tool too wide, even if a later one is narrower, so the count always
        // means the leading tools.
        if (needed > remaining) break;
        remaining -= needed;
        ++fitted;
    }
    return fitted;
}

int ToolFit::fitted(double width, const QStringList& tools, const QStringList& pinned) const {
    static const Measurer measure = liveMeasurer();
    return count(width, tools, pinned, QString::fromStdString(Copy::Tools::more()), measure);
}

}  // namespace kestrin::ui
