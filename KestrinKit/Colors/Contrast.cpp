/*
 * Computes luminance, contrast and blends from packed colours, taking the channels out by shifts
 * of 16, 8 and 0. luminance makes the channels linear first, while mix blends the stored values as
 * they are.
 */
#include "KestrinKit/Colors/Contrast.h"

#include <algorithm>
#include <cmath>

namespace kestrin::Contrast {
namespace {

double channel(std::uint32_t colour, int shift) {
    return static_cast<double>((colour >> shift) & 0xFF);
}

double linear(double value) {
    const double c = value / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double luminance(std::uint32_t colour) {
    return 0.2126 * linear(channel(colour, 16)) + 0.7152 * linear(channel(colour, 8)) +
           0.0722 * linear(channel(colour, 0));
}

double ratio(std::uint32_t first, std::uint32_t second) {
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter colour goes on top, so the order of arguments does not matter: white and black
    // give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t mix(std::uint32_t first, std::uint32_t second, double weight) {
    const double w = std::clamp(weight, 0.0, 1.0);
    std::uint32_t result = 0;
    for (const int shift : {16, 8, 0}) {
        // Equal parts of 0xFF and 0x00 give 127.5, rounded to 128.
        const double value = std::round(w * channel(first, shift) + (1 - w) * channel(second, shift));
        result |= static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0)) << shift;
    }
    return result;
}

}  // namespace kestrin::Contrast
