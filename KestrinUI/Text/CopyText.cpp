/*
 * Serves a view's text lookups. `text` finds the key in `keys_`, then passes that entry's key and
 * English text to `table_`, along with the arguments, converted by `argument`, if there are any.
 * No result is kept between calls. `list` uses neither member and goes straight to the kit's list
 * formatting.
 */
#include "KestrinUI/Text/CopyText.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/Formatting.h"
#include "KestrinUI/Core/QtText.h"

namespace kestrin::ui {
namespace {

Q_LOGGING_CATEGORY(copyLog, "kestrin.copy")

// JavaScript numbers arrive as whole or floating numbers; both fill "%lld".
FormatArgument argument(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return std::int64_t{value.toLongLong()};
        case QMetaType::Double:
        case QMetaType::Float:
            // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            return std::int64_t{std::llround(value.toDouble())};
        default:
            // Everything else is passed as text, so a boolean becomes "true" or "false" and an
            // invalid value an empty string.
            return value.toString().toStdString();
    }
}

}  // namespace

CopyText::CopyText(std::span<const CopyKey> keys, const StringTable& table, QObject* parent)
    : QObject(parent), keys_(keys), table_(table) {}

CopyText* CopyText::create(QQmlEngine*, QJSEngine*) {
    return new CopyText(copyKeys, Copy::table());
}

QString CopyText::text(const QString& key, const QVariantList& arguments) const {
    const auto name = key.toStdString();
    const auto entry =
        std::find_if(keys_.begin(), keys_.end(), [&](const CopyKey& k) { return k.key == name; });
    // Returns before `table_` is asked, so a key missing from `keys_` gives an empty text even if
    // the table knows it.
    if (entry == keys_.end()) {
        qCWarning(copyLog) << "no text with the key" << key;
        return {};
    }
    if (arguments.isEmpty()) return qtText(table_.text(entry->key, entry->english));
    std::vector<FormatArgument> values;
    values.reserve(static_cast<std::size_t>(arguments.size()));
    for (const auto& value : arguments) values.push_back(argument(value));
    return qtText(table_.format(entry->key, entry->english, values));
}

QString CopyText::list(const QStringList& names) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(names.size()));
    for (const auto& name : names) items.push_back(name.toStdString());
    return qtText(Copy::Tools::list(items));
}

}  // namespace kestrin::ui
