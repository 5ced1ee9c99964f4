#pragma once
#include <string>

namespace kestrin {

// A running paragraph rebuilt from text lines.
struct Paragraph {
    std::string text;
    double size = 0;  // font size of its first line
    bool heading = false;

    // Texts compare by canonical equivalence.
    friend bool operator==(const Paragraph& a, const Paragraph& b);
};

}  // namespace kestrin
