#pragma once
#include <QtQml/qqmlregistration.h>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace kestrin::ui {

// The glass stepper's arithmetic on signed 64-bit numbers. A step that would overflow counts as
// beyond the bound it heads for. The typed field reads and writes whole numbers in the current
// locale without digit grouping (QML's IntValidator stops at 32 bits); `localeName` follows the
// application's locale so that bindings re-read it.
class StepperMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)

public:
    explicit StepperMath(QObject* parent = nullptr);

    static std::int64_t clamp(std::int64_t value, std::int64_t lower, std::int64_t upper);
    // clamp(value + direction × step), direction +1 or −1.
    static std::int64_t stepped(std::int64_t value, int direction, std::int64_t lower, std::int64_t upper,
                                std::int64_t step);
    // The buttons: enabled strictly inside the bounds.
    static bool canDecrease(std::int64_t value, std::int64_t lower) { return value > lower; }
    static bool canIncrease(std::int64_t value, std::int64_t upper) { return value < upper; }
    // The typed field's width: the longer bound's characters (a minus sign counts), at least 3.
    // Both bounds count, not the upper alone: in -1000...5 the field must hold "-1000".
    static double typedWidth(std::int64_t lower, std::int64_t upper);
    static QString format(std::int64_t value, const QLocale& locale);
    // None for anything but a whole number that fits.
    static std::optional<std::int64_t> parse(const QString& text, const QLocale& locale);

    Q_INVOKABLE qint64 clamped(qint64 value, qint64 lower, qint64 upper) const;
    Q_INVOKABLE qint64 step(qint64 value, int direction, qint64 lower, qint64 upper, qint64 step) const;
    Q_INVOKABLE bool decreases(qint64 value, qint64 lower) const { return canDecrease(value, lower); }
    Q_INVOKABLE bool increases(qint64 value, qint64 upper) const { return canIncrease(value, upper); }
    Q_INVOKABLE double fieldWidth(qint64 lower, qint64 upper) const { return typedWidth(lower, upper); }
    Q_INVOKABLE QString formatted(qint64 value, const QString& localeName) const;
    // The number, or undefined.
    Q_INVOKABLE QVariant parsed(const QString& text, const QString& localeName) const;

    QString localeName() const { return QLocale().name(); }

signals:
    void localeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kestrin::ui
