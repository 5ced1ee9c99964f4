#pragma once
#include <QColor>
#include <cstdint>

#include "KestrinKit/Colors/Palette.h"

namespace kestrin::ui {

// The sRGB colour 0xRRGGBB at `alpha` (0 to 1); fixed, it does not follow the appearance.
QColor hex(std::uint32_t rgb, double alpha);
QColor colorOf(const Palette::Tone& tone);
// `color` at `alpha` (0 to 1) in place of its own.
QColor tint(const QColor& color, double alpha);

}  // namespace kestrin::ui
