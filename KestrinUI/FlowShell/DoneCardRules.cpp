/*
 * Supplies the total and the copy text of a skipped list, taking both from skippedAll when it is
 * an object and from the listed entries otherwise.
 */
#include "KestrinUI/FlowShell/DoneCardRules.h"

#include <QStringList>
#include <QVariantMap>

namespace kestrin::ui {

bool DoneCardRules::present(const QJSValue& skippedAll) {
    return skippedAll.isObject();
}

qint64 DoneCardRules::total(const QVariantList& skipped, const QJSValue& skippedAll) {
    // With 3 entries listed and a count of 250, the total is 250.
    if (present(skippedAll)) return skippedAll.property(QStringLiteral("count")).toVariant().toLongLong();
    return skipped.size();
}

QString DoneCardRules::line(const QVariant& entry) {
    const auto map = entry.toMap();
    // A missing key reads as empty text, so the colon stays.
    return map.value(QStringLiteral("name")).toString() + QStringLiteral(": ") +
           map.value(QStringLiteral("reason")).toString();
}

QString DoneCardRules::copyText(const QVariantList& skipped, const QJSValue& skippedAll) {
    // The function is called without arguments and not as a method of skippedAll, so it cannot
    // rely on `this`.
    if (present(skippedAll)) return skippedAll.property(QStringLiteral("copy")).call().toString();
    QStringList lines;
    for (const auto& entry : skipped) lines << line(entry);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace kestrin::ui
