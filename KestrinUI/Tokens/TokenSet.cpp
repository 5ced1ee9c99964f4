/*
 * Looks up each colour afresh for the desktop's current appearance and passes the desktop's change
 * signal on as `changed`.
 */
#include "KestrinUI/Tokens/TokenSet.h"

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

TokenSet::TokenSet(QObject* parent) : QObject(parent) {
    connect(DesktopLook::instance(), &DesktopLook::darkChanged, this, &TokenSet::changed);
}

QColor TokenSet::color(Token token) {
    return colorOf(resolve(token, DesktopLook::instance()->appearance()));
}

}  // namespace kestrin::ui
