#pragma once
#include <cstdint>

namespace kestrin {

// Contrast of colours given as 0xRRGGBB numbers (the top 8 bits are ignored), by the sRGB
// relative luminance of WCAG.
namespace Contrast {

// 0 for black to 1 for white.
double luminance(std::uint32_t colour);
// 1 (same luminance) to 21 (black on white), whichever colour comes first.
double ratio(std::uint32_t first, std::uint32_t second);
// Each channel weighted: `weight` of the first colour, the rest of the second. A weight outside
// 0 to 1 is clamped into it.
std::uint32_t mix(std::uint32_t first, std::uint32_t second, double weight);

}  // namespace Contrast
}  // namespace kestrin
