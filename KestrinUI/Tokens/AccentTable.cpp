/*
 * Looks up an accent pair by name for QML.
 */
#include "KestrinUI/Tokens/AccentTable.h"

namespace kestrin::ui {

Accent AccentTable::forPair(const QString& identifier) const {
    return Accent(AccentPair::named(identifier.toStdString()));
}

}  // namespace kestrin::ui
