/*
 * Checks the arithmetic and text handling behind a numeric stepper: stepping within bounds,
 * enabling the buttons, sizing the text field, and formatting and parsing typed numbers. These are
 * static functions of their arguments, tested with tables that reach the limits of a 64-bit
 * integer. The last test needs an object, since it listens for a signal.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <cstdint>
#include <limits>

#include "KestrinUI/Controls/StepperMath.h"

namespace {

using kestrin::ui::StepperMath;

constexpr auto top = std::numeric_limits<std::int64_t>::max();
constexpr auto bottom = std::numeric_limits<std::int64_t>::min();

TEST(StepperMath, StepsClampAndOverflowStopsAtTheBound) {
    // A step that overflows ends at the bound in the direction of travel. That holds even for the
    // lowest step going down: 0 minus it would be positive and too large, yet the answer is the
    // lower bound. A value outside the range is clamped after the step, so -20 becomes -19 or -21
    // and then 0.
    const struct {
        const char* name;
        std::int64_t value;
        int direction;
        std::int64_t lower, upper, step;
        std::int64_t expect;
    } cases[] = {
        {"up inside", 4, 1, 0, 10, 1, 5},
        {"down at the lower bound stays", 0, -1, 0, 10, 1, 0},
        {"up past the bound clamps", 9, 1, 0, 10, 5, 10},
        {"step larger than the range goes bound to bound", 0, 1, 0, 10, 50, 10},
        {"and back", 10, -1, 0, 10, 50, 0},
        {"below the range is brought in going down", -20, -1, 0, 10, 1, 0},
        {"below the range is brought in going up", -20, 1, 0, 10, 1, 0},
        {"overflow upwards at the type's top", top - 1, 1, bottom, top, 5, top},
        {"overflow downwards at the type's bottom", bottom + 1, -1, bottom, top, 5, bottom},
        {"overflow towards a nearer bound still clamps to it", top, 1, 0, 100, top, 100},
        {"the lowest step negated overflows", 0, -1, bottom, top, bottom, bottom},
        {"a huge step down from the top", top, -1, bottom, top, top, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepperMath::stepped(c.value, c.direction, c.lower, c.upper, c.step), c.expect);
    }
}

TEST(StepperMath, ButtonsAreEnabledStrictlyInsideTheBounds) {
    EXPECT_FALSE(StepperMath::canDecrease(0, 0));
    // A value already below the bound must not be lowered further, so comparing for equality alone
    // would not do.
    EXPECT_FALSE(StepperMath::canDecrease(-3, 0));
    EXPECT_TRUE(StepperMath::canDecrease(1, 0));
    EXPECT_FALSE(StepperMath::canIncrease(10, 10));
    EXPECT_TRUE(StepperMath::canIncrease(9, 10));
}

TEST(StepperMath, TypedWidthCountsTheLongerBound) {
    // The width is 9 for each character of the longer bound plus 8, with at least three
    // characters: 0…100 gives 3 × 9 + 8 = 35. A minus sign counts, so -1000 has five characters
    // and gives 53, and the type's lowest value has twenty.
    const struct {
        const char* name;
        std::int64_t lower, upper;
        double expect;
    } cases[] = {
        {"0…100", 0, 100, 35},
        {"-5…5 never fewer than three", -5, 5, 35},
        {"-1000…5 counts the lower bound", -1000, 5, 53},
        {"0…9999", 0, 9999, 44},
        {"the type's range", bottom, top, 20 * 9 + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(StepperMath::typedWidth(c.lower, c.upper), c.expect);
    }
}

TEST(StepperMath, TypedTextUsesTheLocaleWithoutGrouping) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // With grouping these would read 1,234,567 and, in German, -1.000.
    EXPECT_EQ(StepperMath::format(1234567, english), QStringLiteral("1234567"));
    EXPECT_EQ(StepperMath::format(-1000, german), QStringLiteral("-1000"));
    EXPECT_EQ(StepperMath::format(top, english), QStringLiteral("9223372036854775807"));
    const struct {
        const char* name;
        const char* text;
        std::optional<std::int64_t> expect;
    } cases[] = {
        {"plain", "1000", 1000},
        {"negative", "-42", -42},
        {"spaces around", " 7 ", 7},
        {"the type's top", "9223372036854775807", top},
        {"beyond the type", "9223372036854775808", std::nullopt},
        {"a fraction", "1.5", std::nullopt},
        {"letters", "12ab", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepperMath::parse(QString::fromUtf8(c.text), english), c.expect);
    }
}

TEST(StepperMath, AnnouncesLocaleChanges) {
    StepperMath math;
    QSignalSpy changed(&math, &StepperMath::localeChanged);
    QEvent change(QEvent::LocaleChange);
    // The event goes to the application object, not to math, so math has to be watching the
    // application. Delivery is immediate, and the signal can be counted on the next line.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
