/*
 * Decides which parts of a suggestion card appear and what its labels say. Optional values come as
 * QVariant and count as absent when invalid or null. Texts pass through format, which uses the
 * table set by useTextTable or, before one is set, the English pattern.
 */
#include "KestrinUI/SuggestionCard/SuggestionRules.h"

#include <atomic>
#include <vector>

#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Text/StringTable.h"
#include "KestrinKit/Text/TextFormat.h"

namespace kestrin::ui {
namespace {

// Borrowed, not owned: a table must stay alive while it is set and until calls already using it
// have returned.
std::atomic<const StringTable*> appTable{nullptr};

bool given(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

std::string format(std::string_view key, std::string_view english,
                   const std::vector<FormatArgument>& arguments) {
    if (const auto* table = appTable.load()) return table->format(key, english, arguments);
    // If filling fails, the bare pattern is returned. Numbered placeholders let a translation
    // change the order of the arguments.
    return TextFormat::fill(english, arguments).value_or(std::string(english));
}

}  // namespace

void SuggestionRules::useTextTable(const StringTable* table) {
    appTable.store(table);
}

QString SuggestionRules::label(const QString& title, const QVariant& size, const QString& reason) {
    if (given(size))
        return QString::fromStdString(
            format("suggestion.labelSize", "%1$@, %2$@. %3$@",
                   {title.toStdString(), sizeText(size).toStdString(), reason.toStdString()}));
    return QString::fromStdString(
        format("suggestion.label", "%1$@. %2$@", {title.toStdString(), reason.toStdString()}));
}

bool SuggestionRules::showsSize(const QVariant& size) {
    // A size of 0 counts as given and is shown.
    return given(size);
}

QString SuggestionRules::sizeText(const QVariant& size) {
    if (!given(size)) return {};
    return QString::fromStdString(Formatting::bytes(size.toLongLong()));
}

bool SuggestionRules::showsDetail(const QVariant& detail) {
    // Stricter than the other checks: an empty string also hides the detail.
    return given(detail) && !detail.toString().isEmpty();
}

bool SuggestionRules::showsBusy(const QVariant& busy) {
    return given(busy);
}

bool SuggestionRules::showsOpen(const QVariant& openTitle) {
    return given(openTitle);
}

bool SuggestionRules::showsChevron(const QVariant& openTitle, bool chevron) {
    return showsOpen(openTitle) && chevron;
}

QString SuggestionRules::tickLabel(const QVariant& label, const QString& title) {
    // A given but empty label is kept and does not fall back to the title.
    return given(label) ? label.toString() : title;
}

QString SuggestionRules::openName(const QString& openTitle, const QString& title) {
    return openTitle + QStringLiteral(", ") + title;
}

}  // namespace kestrin::ui
