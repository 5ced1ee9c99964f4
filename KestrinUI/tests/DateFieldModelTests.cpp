/*
 * Checks a date field edited part by part, where each part is addressed by its index in the
 * locale's order. Stepping and typing change the date and keep it a real day no earlier than the
 * earliest allowed. Edits are reported as picks, while a selection set by the caller is only
 * reported as a change.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "KestrinUI/Controls/DateFieldModel.h"

namespace {

using kestrin::ui::DateFieldModel;

// The locale is fixed because the tests address parts by index: in the British order 0 is the day,
// 1 the month and 2 the year, whatever the machine's own locale.
DateFieldModel* makeModel(QObject* owner, const QDateTime& date) {
    auto* model = new DateFieldModel(owner);
    model->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    model->setSelection(date);
    return model;
}

TEST(DateFieldModel, TimeAddsHourAndMinuteAfterTheLocalesDateOrder) {
    QObject owner;
    auto* model = makeModel(&owner, QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
    using F = DateFieldModel::Field;
    EXPECT_EQ(model->fields(), (QList<F>{F::Day, F::Month, F::Year}));
    EXPECT_EQ(model->text(), QStringLiteral("07/03/2026"));
    model->setTime(true);
    EXPECT_EQ(model->fields(), (QList<F>{F::Day, F::Month, F::Year, F::Hour, F::Minute}));
    EXPECT_EQ(model->text(), QStringLiteral("07/03/2026 09:05"));
    model->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(model->fields().first(), F::Month);
}

TEST(DateFieldModel, AnEqualSelectionIsNotSetAgainAndOnlyEditsArePicked) {
    QObject owner;
    const QDateTime date(QDate(2026, 3, 7), QTime(0, 0));
    auto* model = makeModel(&owner, date);
    QSignalSpy changes(model, &DateFieldModel::dateChanged);
    QSignalSpy picks(model, &DateFieldModel::picked);
    model->setSelection(date);
    EXPECT_EQ(changes.count(), 0);
    model->setSelection(date.addDays(1));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(picks.count(), 0);
    // A step changes the date and also counts as a pick, so the change count rises from 1 to 2
    // here.
    model->step(0, 1);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toDateTime(), date.addDays(2));
    // The caller's binding comes back with the picked date: nothing moves again.
    model->setSelection(date.addDays(2));
    EXPECT_EQ(changes.count(), 2);
}

TEST(DateFieldModel, StepsAndTypingKeepToRealDaysAndToTheEarliest) {
    const struct {
        const char* name;
        QDate start;
        int index;  // day, month, year in the British order
        int delta;
        QDate earliest;
        QDate expect;
    } steps[] = {
        {"a month on from the 31st ends on the month's last day", {2026, 1, 31}, 1, 1, {}, {2026, 2, 28}},
        {"a leap year keeps the 29th", {2028, 1, 31}, 1, 1, {}, {2028, 2, 29}},
        {"a year on from the 29th of February", {2028, 2, 29}, 2, 1, {}, {2029, 2, 28}},
        {"a day down across the month", {2026, 3, 1}, 0, -1, {}, {2026, 2, 28}},
        {"never before the earliest", {2026, 3, 2}, 0, -5, {2026, 3, 1}, {2026, 3, 1}},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.name);
        QObject owner;
        auto* model = makeModel(&owner, c.start.startOfDay());
        // An empty date in the table means that the row sets no limit.
        if (c.earliest.isValid()) model->setEarliest(c.earliest.startOfDay());
        // In the last row, five days back from 2 March would be 25 February, so the result is held
        // at 1 March.
        model->step(c.index, c.delta);
        EXPECT_EQ(model->date().date(), c.expect);
    }

    QObject owner;
    auto* model = makeModel(&owner, QDate(2026, 3, 7).startOfDay());
    // The two digits combine into 31 rather than the second one replacing the first.
    model->typeDigit(0, 3);
    model->typeDigit(0, 1);
    EXPECT_EQ(model->date().date(), QDate(2026, 3, 31));
    // The single digit 2 takes effect at once as February, and since 2026 is no leap year the 31st
    // becomes the 28th.
    model->typeDigit(1, 2);
    EXPECT_EQ(model->date().date(), QDate(2026, 2, 28)) << "the day shrinks to the month";
    model->typeDigit(2, 2);
    model->typeDigit(2, 0);
    model->typeDigit(2, 2);
    EXPECT_EQ(model->date().date(), QDate(2026, 2, 28)) << "a year waits for its four digits";
    model->setEarliest(QDate(2026, 3, 5).startOfDay());
    // The fourth digit completes the year. 28 February 2025 lies before the limit, so the date
    // becomes the limit itself, in 2026.
    model->typeDigit(2, 5);
    EXPECT_EQ(model->date().date(), QDate(2026, 3, 5)) << "2025 is before the earliest";
}

}  // namespace
