/*
 * Static functions do the stepper's integer arithmetic and its number text, and thin invokable
 * methods hand them to QML, with a locale name in place of a locale. A filter on the application
 * object turns its locale change into `localeChanged`.
 */
#include "KestrinUI/Controls/StepperMath.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <string>

namespace kestrin::ui {

StepperMath::StepperMath(QObject* parent) : QObject(parent) {
    // The application object must exist by now, as the filter is not installed later.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

std::int64_t StepperMath::clamp(std::int64_t value, std::int64_t lower, std::int64_t upper) {
    // With reversed bounds the upper one wins, where `std::clamp` would be undefined.
    return std::min(upper, std::max(lower, value));
}

std::int64_t StepperMath::stepped(std::int64_t value, int direction, std::int64_t lower, std::int64_t upper,
                                  std::int64_t step) {
    std::int64_t delta = 0;
    // Only the sign of `direction` counts, 0 as up, so a 2 still moves by one step.
    if (__builtin_mul_overflow(step, direction >= 0 ? 1 : -1, &delta)) return direction >= 0 ? upper : lower;
    std::int64_t sum = 0;
    // The sign of `delta` decides, not `direction`, as a negative step turns the way round.
    if (__builtin_add_overflow(value, delta, &sum)) return delta > 0 ? upper : lower;
    return clamp(sum, lower, upper);
}

double StepperMath::typedWidth(std::int64_t lower, std::int64_t upper) {
    const auto characters = std::max(std::to_string(lower).size(), std::to_string(upper).size());
    // For -1000...5, five characters make 53; for 0...9, the minimum of three makes 35.
    return static_cast<double>(std::max<std::size_t>(characters, 3)) * 9 + 8;
}

QString StepperMath::format(std::int64_t value, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<qlonglong>(value));
}

std::optional<std::int64_t> StepperMath::parse(const QString& text, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    bool ok = false;
    const qlonglong number = plain.toLongLong(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

qint64 StepperMath::clamped(qint64 value, qint64 lower, qint64 upper) const {
    return clamp(value, lower, upper);
}

qint64 StepperMath::step(qint64 value, int direction, qint64 lower, qint64 upper, qint64 step) const {
    return stepped(value, direction, lower, upper, step);
}

QString StepperMath::formatted(qint64 value, const QString& localeName) const {
    return format(value, QLocale(localeName));
}

QVariant StepperMath::parsed(const QString& text, const QString& localeName) const {
    const auto number = parse(text, QLocale(localeName));
    // An invalid QVariant reaches QML as undefined, which keeps unreadable text apart from a typed
    // 0.
    return number ? QVariant::fromValue<qint64>(*number) : QVariant();
}

bool StepperMath::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application also sees other objects' events, hence the check of the
    // receiver.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        emit localeChanged();
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrin::ui
