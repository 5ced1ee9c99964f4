#include "KestrinUI/Tokens/Surface.h"

#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

QColor Surface::hex(quint32 rgb, double alpha) const {
    return ui::hex(rgb, alpha);
}

QColor Surface::tint(const QColor& color, double alpha) const {
    return QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), static_cast<float>(alpha));
}

QColor Surface::rimOnAccent() const {
    return ui::hex(0xFFFFFF, 0.25);
}

QColor Surface::badgeRim() const {
    return ui::hex(0xFFFFFF, 0.3);
}

QColor Surface::knob() const {
    return ui::hex(0xFFFFFF, 1);
}

QColor Surface::scrim() const {
    return ui::hex(0x000000, 0.35);
}

QColor Surface::mask() const {
    return ui::hex(0x000000, 1);
}

}  // namespace kestrin::ui
