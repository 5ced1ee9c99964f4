#pragma once
#include <Qt>

namespace kestrin::ui {

// Whether a key press closes a glass window: Escape alone. Shift, Ctrl, Alt, Meta or a keypad key
// keep it open; Caps Lock is not a Qt modifier, so it never blocks.
struct EscapeRule {
    static bool closes(int key, Qt::KeyboardModifiers modifiers);
};

}  // namespace kestrin::ui
