/*
 * Chooses a notice badge's symbol; a number outside the enum keeps the caller's symbol, just as
 * Done does.
 */
#include "KestrinUI/Controls/NoticeOutcome.h"

namespace kestrin::ui {

QString NoticeOutcome::badgeSymbol(int outcome, const QString& symbol) {
    switch (outcome) {
        case Failed:
            return QStringLiteral("exclamationmark.triangle.fill");
        case Locked:
            return QStringLiteral("lock.fill");
        default:
            return symbol;
    }
}

}  // namespace kestrin::ui
