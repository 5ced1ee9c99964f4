/*
 * Checks how the backdrop's opacities, blending and blur follow from four conditions: reduced
 * transparency, offscreen drawing, a dark look and an available blur. Each row gives the four
 * flags and the whole expected look, compared as one value. The last test asks the desktop itself
 * instead of passing a flag.
 */
#include <gtest/gtest.h>

#include "KestrinUI/Backdrop/BackdropLook.h"
#include "KestrinUI/Backdrop/WindowBlur.h"

namespace {

using kestrin::ui::BackdropLook;

BackdropLook look(double top, double bottom, double glow, bool screen, bool blur) {
    BackdropLook made;
    made.topOpacity = top;
    made.bottomOpacity = bottom;
    made.glowOpacity = glow;
    made.screenBlend = screen;
    made.blur = blur;
    return made;
}

// Opacities fall below 1 only when the blur is available, drawing is on screen and transparency is
// not reduced. Dark alone decides the 0.30 glow and the screen blending, so both hold even
// offscreen.
TEST(BackdropLook, TranslucentOnlyOverAnAvailableBlur) {
    const struct {
        const char* name;
        bool reduceTransparency, offscreen, dark, blurAvailable;
        BackdropLook expect;
    } cases[] = {
        {"blur, light", false, false, false, true, look(0.86, 0.94, 0.22, false, true)},
        {"blur, dark: screen blending", false, false, true, true, look(0.86, 0.94, 0.30, true, true)},
        {"reduce transparency keeps the blur hidden", true, false, false, true,
         look(1, 1, 0.22, false, true)},
        {"offscreen: no blur, opaque", false, true, true, true, look(1, 1, 0.30, true, false)},
        {"no blur on this desktop: opaque", false, false, false, false, look(1, 1, 0.22, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackdropLook::of(c.reduceTransparency, c.offscreen, c.dark, c.blurAvailable), c.expect);
    }
}

TEST(BackdropLook, NoDisplayServerOffersNoBlur) {
    // The unit tests run offscreen, where there is no window manager to ask.
    EXPECT_FALSE(kestrin::ui::WindowBlur::desktopOffersBlur());
}

}  // namespace
