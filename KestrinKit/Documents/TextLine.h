#pragma once
#include <string>

namespace kestrin {

// One printed line as a page's text gives it. Coordinates are page points with y growing
// upwards, so top lies above bottom and lines further down have smaller values.
struct TextLine {
    std::string text;  // untrimmed
    double top = 0;
    double bottom = 0;
    double left = 0;
    double size = 0;  // font size in points

    // Texts compare by canonical equivalence.
    friend bool operator==(const TextLine& a, const TextLine& b);
};

}  // namespace kestrin
