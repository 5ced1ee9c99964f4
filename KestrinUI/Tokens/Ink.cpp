/*
 * Builds two constant colours through `hex`, reading no token, so neither needs `changed`.
 */
#include "KestrinUI/Tokens/Ink.h"

#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

QColor Ink::onScrim() const {
    return ui::hex(0xFFFFFF, 0.85);
}

QColor Ink::placeholderLetter() const {
    return ui::hex(0x000000, 0.72);
}

}  // namespace kestrin::ui
