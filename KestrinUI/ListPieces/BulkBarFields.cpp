/*
 * Builds the values a bulk bar shows, one function for each form. A form sets only its own fields
 * and leaves the others at their defaults, so ticks keeps actionsShown at 0 and selected keeps
 * canUntick and tickButtons false. The QML version of ticks converts its arguments and hands over
 * to the static one.
 */
#include "KestrinUI/ListPieces/BulkBarFields.h"

#include <algorithm>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"

namespace kestrin::ui {
namespace {

constexpr qsizetype mostActions = 3;

}  // namespace

BulkBarFields BulkBarFields::ticks(qint64 ticked, qint64 total, const std::optional<QString>& size,
                                   Untick untick) {
    BulkBarFields fields;
    const auto sizeText = size ? std::optional<std::string>(size->toStdString()) : std::nullopt;
    fields.line = qtText(Copy::Ticks::count(ticked, total, sizeText));
    // The mode changes only the title here; the unticking itself is up to the caller.
    fields.untickTitle = qtText(untick == Untick::shown ? Copy::Ticks::noneShown() : Copy::Ticks::none());
    fields.canUntick = ticked > 0;
    fields.tickButtons = true;
    return fields;
}

BulkBarFields BulkBarFields::selected(qint64 count, qsizetype actions) {
    BulkBarFields fields;
    fields.line = qtText(Copy::Ticks::selected(count));
    fields.untickTitle = qtText(Copy::Ticks::none());
    // 5 actions give 3, 2 give 2, and a negative number gives 0.
    fields.actionsShown = static_cast<int>(std::clamp<qsizetype>(actions, 0, mostActions));
    return fields;
}

// An undefined or null size becomes no size, and an untick value other than Shown counts as All.
BulkBarFields BulkBarForms::ticks(qint64 ticked, qint64 total, const QVariant& size, int untick) const {
    const auto sizeText =
        size.isValid() && !size.isNull() ? std::optional<QString>(size.toString()) : std::nullopt;
    return BulkBarFields::ticks(ticked, total, sizeText,
                                untick == Shown ? BulkBarFields::Untick::shown : BulkBarFields::Untick::all);
}

}  // namespace kestrin::ui
