/*
 * Holds one date and time and presents it as ordered segments that can be stepped or typed into.
 * setLocale works out the date order and separators, fields() appends hour and minute, and the
 * indexes given to step and typeDigit count along that list. Both compute a candidate date and
 * hand it to edit, which applies the lower limit and emits picked. setSelection stores the
 * caller's date directly, without picked.
 */
#include "KestrinUI/Controls/DateFieldModel.h"

#include <algorithm>

namespace kestrin::ui {
namespace {

int digits(DateFieldModel::Field field) {
    return field == DateFieldModel::Year ? 4 : 2;
}

}  // namespace

DateFieldModel::DateFieldModel(QObject* parent) : QObject(parent), date_(QDate::currentDate().startOfDay()) {
    setLocale(QLocale());
}

// Reads the order from the letters of the short format. "dd/MM/yyyy" gives Day, Month, Year with
// "/" twice: the first letter of each run adds a field, and what stands between runs becomes the
// separator.
void DateFieldModel::setLocale(const QLocale& locale) {
    locale_ = locale;
    dateOrder_.clear();
    dateSeparators_.clear();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString separator;
    for (const QChar c : format) {
        // Minute merely marks a character that is no date letter here; it never enters dateOrder_.
        const Field field = c == u'y' ? Year : c == u'M' ? Month : c == u'd' ? Day : Minute;
        if (field == Minute) {
            if (!dateOrder_.isEmpty()) separator += c;
            continue;
        }
        if (!dateOrder_.isEmpty() && dateOrder_.constLast() == field) continue;
        if (!dateOrder_.isEmpty()) dateSeparators_.append(separator);
        separator.clear();
        dateOrder_.append(field);
    }
    // A month written out (as in the C locale's "d MMM yyyy") has no numeric form to follow.
    const bool numericMonth = !format.contains(QStringLiteral("MMM"));
    // Anything but three numeric fields falls back to year-month-day, so dateOrder_ has three
    // entries and dateSeparators_ two, as segments() expects.
    if (dateOrder_.size() != 3 || !numericMonth) {
        dateOrder_ = {Year, Month, Day};
        dateSeparators_ = {QStringLiteral("-"), QStringLiteral("-")};
    }
    emit segmentsChanged();
}

void DateFieldModel::setEarliest(const QVariant& earliest) {
    earliest_ = earliest;
    emit earliestChanged();
}

void DateFieldModel::setTime(bool time) {
    if (time == time_) return;
    time_ = time;
    emit segmentsChanged();
}

QList<DateFieldModel::Field> DateFieldModel::fields() const {
    auto fields = dateOrder_;
    if (time_) fields << Hour << Minute;
    return fields;
}

QVariantList DateFieldModel::segments() const {
    QVariantList segments;
    const auto shown = fields();
    for (int i = 0; i < shown.size(); ++i) {
        QString separator;
        // With time on, positions 0 and 1 take the date separators, 2 a space and 3, the hour, a
        // colon. The last segment's separator stays empty.
        if (i < 2)
            separator = dateSeparators_.value(i);
        else if (i == 2 && time_)
            separator = QStringLiteral(" ");
        else if (shown.at(i) == Hour)
            separator = QStringLiteral(":");
        segments.append(QVariantMap{
            {QStringLiteral("field"), shown.at(i)},
            {QStringLiteral("text"),
             QStringLiteral("%1").arg(value(shown.at(i)), digits(shown.at(i)), 10, QChar(u'0'))},
            {QStringLiteral("separator"), separator},
        });
    }
    return segments;
}

QString DateFieldModel::text() const {
    QString text;
    for (const auto& segment : segments()) {
        const auto map = segment.toMap();
        text +=
            map.value(QStringLiteral("text")).toString() + map.value(QStringLiteral("separator")).toString();
    }
    return text;
}

void DateFieldModel::setSelection(const QDateTime& selection) {
    // An equal date is dropped, so a picked date written back by the view causes no further
    // signals.
    if (!selection.isValid() || selection == date_) return;
    date_ = selection;
    emit dateChanged();
    emit segmentsChanged();
}

void DateFieldModel::step(int index, int delta) {
    const auto shown = fields();
    if (index < 0 || index >= shown.size()) return;
    // Drops half-typed digits, so the next digit does not extend a number the step has already
    // changed.
    endTyping();
    const Field field = shown.at(index);
    // Steps carry into the larger units: a day after 31 January is 1 February. addMonths instead
    // keeps to the month's end, so a month after 31 January is the last day of February.
    switch (field) {
        case Year:
            edit(date_.addYears(delta));
            break;
        case Month:
            edit(date_.addMonths(delta));
            break;
        case Day:
            edit(date_.addDays(delta));
            break;
        case Hour:
            edit(date_.addSecs(3600LL * delta));
            break;
        case Minute:
            edit(date_.addSecs(60LL * delta));
            break;
    }
}

void DateFieldModel::typeDigit(int index, int digit) {
    const auto shown = fields();
    if (index < 0 || index >= shown.size() || digit < 0 || digit > 9) return;
    const Field field = shown.at(index);
    // Another segment or a full one starts a new number. In the day segment 1, 2, 3 gives 1, then
    // 12, then 3.
    if (typingIndex_ != index || typedDigits_ >= digits(field)) {
        typingIndex_ = index;
        typed_ = 0;
        typedDigits_ = 0;
    }
    typed_ = typed_ * 10 + digit;
    ++typedDigits_;
    // A year is taken once all its digits are in; the others as they come.
    if (field == Year && typedDigits_ < digits(field)) return;
    // typed_ keeps the raw digits while with() limits the result, so in the month segment 0 shows
    // as 01 and a following 5 still makes 05.
    const auto next = with(field, typed_);
    if (next.isValid()) edit(next);
}

void DateFieldModel::endTyping() {
    typingIndex_ = -1;
    typed_ = 0;
    typedDigits_ = 0;
}

int DateFieldModel::value(Field field) const {
    switch (field) {
        case Year:
            return date_.date().year();
        case Month:
            return date_.date().month();
        case Day:
            return date_.date().day();
        case Hour:
            return date_.time().hour();
        case Minute:
            return date_.time().minute();
    }
    return 0;
}

// Replaces one field and brings it into range; typing 13 as a month gives 12. Setting the hour or
// minute also drops the seconds, since the time is rebuilt from those two alone.
QDateTime DateFieldModel::with(Field field, int value) const {
    const QDate date = date_.date();
    QTime time = date_.time();
    int year = date.year();
    int month = date.month();
    int day = date.day();
    switch (field) {
        case Year:
            year = std::max(value, 1);
            break;
        case Month:
            month = std::clamp(value, 1, 12);
            break;
        case Day:
            day = std::max(value, 1);
            break;
        case Hour:
            time = QTime(std::clamp(value, 0, 23), time.minute());
            break;
        case Minute:
            time = QTime(time.hour(), std::clamp(value, 0, 59));
            break;
    }
    // A day past the month's end is its last day.
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    return QDateTime(QDate(year, month, day), time);
}

QDateTime DateFieldModel::clamped(QDateTime date) const {
    // An unset or unconvertible value gives an invalid date, which means no lower limit.
    const auto earliest = earliest_.toDateTime();
    if (earliest.isValid() && date < earliest) return earliest;
    return date;
}

void DateFieldModel::edit(const QDateTime& date) {
    const auto next = clamped(date);
    // Compared after the limit is applied, so stepping back while already at the earliest date
    // emits nothing.
    if (next == date_) return;
    date_ = next;
    emit dateChanged();
    emit segmentsChanged();
    emit picked(date_);
}

}  // namespace kestrin::ui
