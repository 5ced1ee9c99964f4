/*
 * Turns a hyphenated release date into wording for people: a relative age while it is recent, a
 * written date after that. Both formatters first call parse, which pins the date to noon UTC, then
 * localNoon, which carries that calendar day into the caller's time zone. Ages are differences
 * between local day numbers, not elapsed hours. An unreadable date comes back as a value, while a
 * failing calendar set-up is thrown by check.
 */
#include "PorvalisCore/Releases/Age.h"

#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis::Age {
namespace {

using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

// ICU calls do nothing once their status has failed, so one check after several calls still
// reports the first error.
void check(UErrorCode status) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
}

// Accepts a whole piece only: "+7" gives 7, while "", "-7", "+-7", "7a" and a value beyond 64 bits
// give none.
std::optional<std::int64_t> decimal(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty() || piece.starts_with('-')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

UDate udate(std::chrono::system_clock::time_point time) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// Noon of the release's calendar day in `zone`. The parsed instant, noon UTC, falls on the next
// day in zones twelve hours or more ahead of UTC (New Zealand among them), so the day is carried
// over by its date rather than by the instant.
UDate localNoon(Milliseconds instant, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar utc(icu::TimeZone::getGMT()->clone(), status);
    check(status);
    utc.setTime(static_cast<UDate>(instant.time_since_epoch().count()), status);
    icu::GregorianCalendar local(zone, status);
    check(status);
    // A new calendar holds the current time; without the clear its minutes, seconds and
    // milliseconds would remain and the result would not be exactly noon.
    local.clear();
    // For 2024-03-04 in Auckland, then thirteen hours ahead, the instant is already 01:00 on 5
    // March; copying the UTC fields gives 12:00 on 4 March.
    for (const auto field : {UCAL_ERA, UCAL_YEAR, UCAL_MONTH, UCAL_DATE})
        local.set(field, utc.get(field, status));
    local.set(UCAL_HOUR_OF_DAY, 12);
    const auto result = local.getTime(status);
    check(status);
    return result;
}

std::string written(const char* pattern, UDate when, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
    check(status);
    // Replaces the formatter's own calendar, so that the day is written in the caller's time zone
    // and not in the system's default.
    format.setCalendar(calendar);
    icu::UnicodeString result;
    format.format(when, result);
    std::string text;
    result.toUTF8String(text);
    return text;
}

}  // namespace

std::optional<Milliseconds> parse(std::string_view date) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= date.size()) {
        const auto end = std::min(date.find('-', start), date.size());
        // A piece that is not a number is left out here, and the count after the loop decides; an
        // empty text has one empty piece and so gives none.
        if (const auto number = decimal(date.substr(start, end - start))) numbers.push_back(*number);
        start = end + 1;
    }
    if (numbers.size() != 3) return std::nullopt;
    for (const auto number : numbers) {
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }

    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), status);
    check(status);
    calendar.setLenient(true);
    calendar.clear();
    // ICU counts months from 0, hence the minus one. Lenient mode carries any excess over:
    // 2024-02-30 becomes 1 March 2024, and 2024-13-01 becomes 1 January 2025.
    calendar.set(static_cast<std::int32_t>(numbers[0]), static_cast<std::int32_t>(numbers[1] - 1),
                 static_cast<std::int32_t>(numbers[2]), 12, 0, 0);
    const auto when = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Milliseconds(std::chrono::milliseconds(static_cast<std::int64_t>(when)));
}

std::string text(std::string_view date, std::chrono::system_clock::time_point now,
                 const icu::Calendar& calendar) {
    const auto instant = parse(date);
    if (!instant) return {};

    UErrorCode status = U_ZERO_ERROR;
    const auto released = localNoon(*instant, calendar.getTimeZone());
    // Clones, because setTime changes a calendar and the caller's is const.
    std::unique_ptr<icu::Calendar> release(calendar.clone());
    std::unique_ptr<icu::Calendar> current(calendar.clone());
    release->setTime(released, status);
    current->setTime(udate(now), status);
    // Julian day numbers count local calendar days, so a day of 23 or 25 hours is still one day.
    const std::int64_t days = current->get(UCAL_JULIAN_DAY, status) - release->get(UCAL_JULIAN_DAY, status);
    const bool sameYear = current->get(UCAL_ERA, status) == release->get(UCAL_ERA, status) &&
                          current->get(UCAL_YEAR, status) == release->get(UCAL_YEAR, status);
    check(status);

    // A release date in the future gives a negative difference and also reads as today.
    if (days <= 0) return Copy::WhatsNew::today();
    if (days == 1) return Copy::WhatsNew::yesterday();
    if (days <= 6) return Copy::WhatsNew::daysAgo(days);
    if (days <= 13) return Copy::WhatsNew::weekAgo();
    // Whole weeks, rounded down: 14 to 20 days give 2 and 28 to 34 give 4; from 35 days on the
    // date is written.
    if (days <= 34) return Copy::WhatsNew::weeksAgo(days / 7);
    return written(sameYear ? "MMM d" : "MMM d, yyyy", released, calendar);
}

std::string longDate(std::string_view date, const icu::Calendar& calendar) {
    const auto instant = parse(date);
    if (!instant) return std::string(date);
    return written("MMMM d, yyyy", localNoon(*instant, calendar.getTimeZone()), calendar);
}

}  // namespace porvalis::Age
