/*
 * Builds colours from packed 24-bit numbers, palette tones or an existing colour given another
 * alpha.
 */
#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

QColor hex(std::uint32_t rgb, double alpha) {
    // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives red 1, green about
    // 0.502 and blue 0.
    return QColor::fromRgbF(static_cast<float>(((rgb >> 16) & 0xFF) / 255.0),
                            static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
                            static_cast<float>((rgb & 0xFF) / 255.0), static_cast<float>(alpha));
}

QColor colorOf(const Palette::Tone& tone) {
    return hex(tone.hex, tone.alpha);
}

QColor tint(const QColor& color, double alpha) {
    return QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), static_cast<float>(alpha));
}

}  // namespace kestrin::ui
