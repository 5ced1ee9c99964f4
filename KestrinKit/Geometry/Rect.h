#pragma once

namespace kestrin {

// A rectangle in points: origin and size, the size never negative where the kit makes one.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kestrin
