#pragma once
#include <cstdint>

#include "KestrinKit/Geometry/Size.h"

namespace kestrin {

// The sizes of a notch panel, derived from the size of the notch it grows out of.
struct NotchLayout {
    Size notch;

    // The notch extended by `side` on each side, at the notch's height.
    Size widened(double side) const;
    Size expanded(bool wide) const;
    Size listSize(std::int64_t rows) const;
    // The height of a bar holding content of the given height: whole points, 40 to 48.
    static double barHeight(double content);

    friend bool operator==(const NotchLayout&, const NotchLayout&) = default;
};

}  // namespace kestrin
