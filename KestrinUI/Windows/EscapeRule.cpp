/*
 * Tests modifiers against one mask, so a modifier outside it, such as `Qt::GroupSwitchModifier`,
 * does not stop Escape from closing.
 */
#include "KestrinUI/Windows/EscapeRule.h"

namespace kestrin::ui {

bool EscapeRule::closes(int key, Qt::KeyboardModifiers modifiers) {
    constexpr Qt::KeyboardModifiers blocking =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    return key == Qt::Key_Escape && !(modifiers & blocking);
}

}  // namespace kestrin::ui
