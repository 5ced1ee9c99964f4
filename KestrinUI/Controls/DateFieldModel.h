#pragma once
#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace kestrin::ui {

// The date well's rules: the segments the field shows (year, month and day in the locale's
// order, or year-month-day where the locale writes its month out, then hour and minute on the 24-hour clock
// when `time`), stepping and typing into one segment, kept to real calendar days and never before `earliest`.
// `setSelection` brings the caller's date in and leaves the field alone when it is equal; an edit emits
// `picked`, which the view writes into the caller's binding. Each segment is {field, text, separator} (the
// separator follows the segment's text).
class DateFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    Q_PROPERTY(QVariant earliest READ earliest WRITE setEarliest NOTIFY earliestChanged)
    Q_PROPERTY(bool time READ time WRITE setTime NOTIFY segmentsChanged)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY segmentsChanged)
    Q_PROPERTY(QString text READ text NOTIFY segmentsChanged)

public:
    enum Field { Year, Month, Day, Hour, Minute };
    Q_ENUM(Field)

    explicit DateFieldModel(QObject* parent = nullptr);

    QDateTime date() const { return date_; }
    QVariant earliest() const { return earliest_; }
    void setEarliest(const QVariant& earliest);
    bool time() const { return time_; }
    void setTime(bool time);
    QVariantList segments() const;
    // The whole field as one line, for assistive technologies.
    QString text() const;
    // The fields in the order shown.
    QList<Field> fields() const;
    // The locale whose date order the field follows; the system's unless set.
    void setLocale(const QLocale& locale);

    Q_INVOKABLE void setSelection(const QDateTime& selection);
    // Moves the segment at `index` by `delta` units; the day stays within its month.
    Q_INVOKABLE void step(int index, int delta);
    // Types one digit into the segment at `index`: digits add up until the segment is full.
    Q_INVOKABLE void typeDigit(int index, int digit);
    // Ends typing, so the next digit starts the segment afresh.
    Q_INVOKABLE void endTyping();

signals:
    void dateChanged();
    void earliestChanged();
    void segmentsChanged();
    // The user changed the date.
    void picked(const QDateTime& date);

private:
    int value(Field field) const;
    QDateTime with(Field field, int value) const;
    QDateTime clamped(QDateTime date) const;
    void edit(const QDateTime& date);

    QLocale locale_;
    QList<Field> dateOrder_;
    QList<QString> dateSeparators_;
    QDateTime date_;
    QVariant earliest_;
    bool time_ = false;
    int typingIndex_ = -1;
    int typed_ = 0;
    int typedDigits_ = 0;
};

}  // namespace kestrin::ui
