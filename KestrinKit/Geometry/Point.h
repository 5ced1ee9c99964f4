#pragma once

namespace kestrin {

// A point in points, in whichever vertical orientation its caller works in.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace kestrin
