#pragma once
#include <QRectF>
#include <optional>

namespace kestrin::ui {

// A fixed-size glass window follows the height of its content, keeping its top edge.
struct WindowHeight {
    // The frame for content `height` high, or none when the frame stays: resizable windows, heights
    // of 0 or less, and targets within half a point of the frame. The target is ceil(height), at most
    // the available height; with an available area the top is moved up only as far as needed to keep
    // the bottom inside, and never above the area's top. Qt's y-down space.
    static std::optional<QRectF> follow(const QRectF& frame, double height,
                                        const std::optional<QRectF>& available, bool resizable);
};

}  // namespace kestrin::ui
