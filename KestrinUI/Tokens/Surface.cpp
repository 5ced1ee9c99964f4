/*
 * Builds the colours that stay the same in every appearance, as white or black at a fixed opacity.
 * They read no token, which is why the header can declare them constant while the token colours
 * notify.
 */
#include "KestrinUI/Tokens/Surface.h"

#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

QColor Surface::hex(quint32 rgb, double alpha) const {
    // The `ui::` is needed: a bare `hex` would find this member first and call itself without end.
    return ui::hex(rgb, alpha);
}

QColor Surface::tint(const QColor& color, double alpha) const {
    return ui::tint(color, alpha);
}

QColor Surface::rimOnAccent() const {
    // Over an accent channel of 100 this gives about 139 (0.25 × 255 + 0.75 × 100), so the rim
    // keeps the accent's hue.
    return ui::hex(0xFFFFFF, 0.25);
}

QColor Surface::pillRimOnAccent() const {
    return ui::hex(0xFFFFFF, 0.28);
}

QColor Surface::badgeRim() const {
    return ui::hex(0xFFFFFF, 0.3);
}

QColor Surface::plainBadgeRim() const {
    return ui::hex(0xFFFFFF, 0.1);
}

QColor Surface::swatchRim() const {
    return ui::hex(0xFFFFFF, 0.35);
}

QColor Surface::knob() const {
    return ui::hex(0xFFFFFF, 1);
}

QColor Surface::knobRim() const {
    return ui::hex(0x000000, 0.08);
}

QColor Surface::hoverSheen() const {
    return ui::hex(0xFFFFFF, 0.05);
}

QColor Surface::shine() const {
    return ui::hex(0xFFFFFF, 0.35);
}

QColor Surface::liftShadow() const {
    return ui::hex(0x000000, 0.18);
}

QColor Surface::scrim() const {
    return ui::hex(0x000000, 0.35);
}

QColor Surface::viewerScrim() const {
    return ui::hex(0x000000, 0.6);
}

QColor Surface::mask() const {
    return ui::hex(0x000000, 1);
}

}  // namespace kestrin::ui
