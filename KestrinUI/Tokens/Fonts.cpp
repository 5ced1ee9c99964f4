#include "KestrinUI/Tokens/Fonts.h"

#include <QFontDatabase>
#include <cmath>

namespace kestrin::ui {

QFont Fonts::font(double pixels, QFont::Weight weight) {
    QFont made;
    // Pixel sizes are whole in Qt: a fractional size goes in points, which Qt Quick draws at 96
    // logical dots an inch, the desktop's standard (device pixel ratios scale both alike).
    if (pixels == std::floor(pixels)) {
        made.setPixelSize(static_cast<int>(pixels));
    } else {
        made.setPointSizeF(pixels * 72.0 / 96.0);
    }
    made.setWeight(weight);
    return made;
}

QFont Fonts::monospaced(int pixels) {
    auto made = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    made.setPixelSize(pixels);
    made.setWeight(QFont::Normal);
    return made;
}

}  // namespace kestrin::ui
