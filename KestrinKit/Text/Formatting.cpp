/*
 * Turns byte counts, percentages, size changes and name lists into display text through ICU. The
 * public functions take a copy of one mutex-guarded locale, so a change made by setLocale shows
 * from the next call on. Numbers go through one helper that falls back to a plain rounded number
 * when ICU fails. Fixed words, such as the text for zero bytes or an unchanged size, come from the
 * kit's string table, so they follow its language and not the locale held here.
 */
#include "KestrinKit/Text/Formatting.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unicode/listformatter.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/CopyKeys.h"

namespace kestrin::Formatting {
namespace {

using icu::number::NumberFormatter;
using icu::number::Precision;

std::mutex localeMutex;

// Hands out a reference to the shared object itself, so callers must hold localeMutex for as long
// as they use it.
icu::Locale& sharedLocale() {
    static icu::Locale value("en_US");
    return value;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// The status runs through both ICU steps, so one check at the end covers them. On failure the unit
// is lost and the bare rounded number remains.
std::string formatted(const icu::number::LocalizedNumberFormatter& formatter, double value) {
    UErrorCode status = U_ZERO_ERROR;
    auto text = formatter.formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? utf8(text) : std::to_string(std::llround(value));
}

// The percent unit does not multiply by 100: 25 gives "25%", so callers pass whole percents, not
// fractions.
std::string percentOf(double wholePercent) {
    return formatted(NumberFormatter::withLocale(locale())
                         .unit(icu::MeasureUnit::getPercent())
                         .precision(Precision::integer()),
                     wholePercent);
}

struct ByteUnit {
    icu::MeasureUnit unit;
    int fractionDigits;
};

// Decimal units as file sizes are shown: no fraction below a megabyte, one for megabytes, two
// from gigabytes up.
const std::vector<ByteUnit>& byteUnits() {
    // The position in this list is the power of 1000 that bytes() divides by, so the order must
    // stay and no step may be left out.
    static const std::vector<ByteUnit> units{
        {icu::MeasureUnit::getByte(), 0},     {icu::MeasureUnit::getKilobyte(), 0},
        {icu::MeasureUnit::getMegabyte(), 1}, {icu::MeasureUnit::getGigabyte(), 2},
        {icu::MeasureUnit::getTerabyte(), 2}, {icu::MeasureUnit::getPetabyte(), 2},
    };
    return units;
}

}  // namespace

icu::Locale locale() {
    // Returning a copy lets callers format without holding the lock.
    std::lock_guard lock(localeMutex);
    return sharedLocale();
}

void setLocale(const icu::Locale& locale) {
    std::lock_guard lock(localeMutex);
    sharedLocale() = locale;
}

std::string bytes(std::int64_t count) {
    if (count == 0) return Copy::text(copyKey("unit.zeroKB").key, copyKey("unit.zeroKB").english);

    const auto& units = byteUnits();
    // The magnitude picks the unit, while the sign comes back with `value` below. Converting to
    // double before taking the absolute value avoids the overflow that the lowest 64-bit integer
    // would cause.
    const double size = std::fabs(static_cast<double>(count));
    std::size_t index = 0;
    while (index + 1 < units.size() && size >= std::pow(1000.0, static_cast<double>(index + 1))) ++index;
    // A size that rounds up to 1000 of its unit is shown in the next unit ("1 MB", not "1,000 KB").
    const auto rounded = [&](std::size_t i) {
        const double scale = std::pow(10.0, units[i].fractionDigits);
        return std::round(size / std::pow(1000.0, static_cast<double>(i)) * scale) / scale;
    };
    // 999,950 bytes is 999.95 KB, which rounds to 1000 with no fraction digits, so the index moves
    // on to megabytes and 0.99995 is shown as "1 MB". The last unit has no successor, so larger
    // sizes stay in petabytes.
    if (index + 1 < units.size() && rounded(index) >= 1000.0) ++index;

    const auto& unit = units[index];
    const double value = static_cast<double>(count) / std::pow(1000.0, static_cast<double>(index));
    auto text = formatted(NumberFormatter::withLocale(locale())
                              .unit(unit.unit)
                              .unitWidth(index == 0 ? UNUM_UNIT_WIDTH_FULL_NAME : UNUM_UNIT_WIDTH_SHORT)
                              .precision(Precision::maxFraction(unit.fractionDigits)),
                          value);
    // The replacement is as long as the match, so the search can go on three characters later.
    for (auto at = text.find(" kB"); at != std::string::npos; at = text.find(" kB", at + 3)) {
        text.replace(at, 3, " KB");
    }
    return text;
}

std::string percent(std::int64_t percentage) {
    return percentOf(static_cast<double>(percentage));
}

std::optional<std::string> sizeChange(std::int64_t oldSize, std::int64_t newSize) {
    // Also keeps the division below away from zero.
    if (oldSize < 1) return std::nullopt;
    // Kept in double all the way: the change of extreme sizes does not fit a 64-bit percentage.
    const double change = std::round((static_cast<double>(newSize) - static_cast<double>(oldSize)) /
                                     static_cast<double>(oldSize) * 100);
    // Tested after rounding: 1000 to 1004 is 0.4 percent and counts as the same size.
    if (change == 0) return Copy::text(copyKey("size.same").key, copyKey("size.same").english);
    // The chosen text carries the direction, so the number goes in without its sign: 200 to 150
    // gives the "smaller" text with "25%".
    const auto& key = change < 0 ? copyKey("size.smaller") : copyKey("size.larger");
    const std::vector<FormatArgument> arguments{percentOf(std::fabs(change))};
    return Copy::table().format(key.key, key.english, arguments);
}

std::string list(std::span<const std::string> names) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(locale(), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> items;
    items.reserve(names.size());
    for (const auto& name : names) items.push_back(icu::UnicodeString::fromUTF8(name));
    icu::UnicodeString result;
    if (U_SUCCESS(status))
        formatter->format(items.data(), static_cast<int32_t>(items.size()), result, status);
    // Covers a failed creation as well as a failed format; the names are then joined by commas
    // without a conjunction.
    if (U_FAILURE(status)) {
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? ", " : "") + names[i];
        return joined;
    }
    return utf8(result);
}

}  // namespace kestrin::Formatting
