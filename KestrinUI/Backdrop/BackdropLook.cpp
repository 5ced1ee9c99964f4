/*
 * Derives the backdrop's look from four flags; under reduced transparency blur stays set while
 * both gradient ends become opaque, and only dark changes the glow.
 */
#include "KestrinUI/Backdrop/BackdropLook.h"

namespace kestrin::ui {

BackdropLook BackdropLook::of(bool reduceTransparency, bool offscreen, bool dark, bool blurAvailable) {
    BackdropLook look;
    look.blur = blurAvailable && !offscreen;
    const bool translucent = look.blur && !reduceTransparency;
    look.topOpacity = translucent ? 0.86 : 1;
    look.bottomOpacity = translucent ? 0.94 : 1;
    look.glowOpacity = dark ? 0.30 : 0.22;
    look.screenBlend = dark;
    return look;
}

}  // namespace kestrin::ui
