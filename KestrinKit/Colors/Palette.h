#pragma once
#include <cstdint>
#include <string>

namespace kestrin {

// The window and text colours of one appearance, as plain numbers for the interface kit to turn
// into colours.
struct Palette {
    // A colour 0xRRGGBB with its opacity, 0 to 1.
    struct Tone {
        std::uint32_t hex;
        double alpha;
        friend bool operator==(const Tone&, const Tone&) = default;
    };

    std::uint32_t windowTop;
    std::uint32_t windowBottom;
    Tone card;
    Tone cardStroke;
    Tone hairline;
    Tone primary;
    Tone secondary;
    Tone tertiary;
    Tone onAccent;
    Tone danger;
    std::string name;

    static const Palette& dark();
    static const Palette& light();

    const std::string& description() const { return name; }
    friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace kestrin
