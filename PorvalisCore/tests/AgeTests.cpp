/*
 * Checks how a release's date text becomes a day and how that day is worded. The parsing cases
 * compare time points at noon UTC, while the wording cases pass in both the current time and an
 * ICU calendar, so the machine's clock and zone play no part. The calendar's zone decides which
 * day "now" falls on, and the cases sit close to midnight, daylight saving changes and the date
 * line, where counting hours instead of calendar days would give another answer.
 */
#include "PorvalisCore/Releases/Age.h"

#include <gtest/gtest.h>

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "tests/support/ScopedEnv.h"

namespace Age = porvalis::Age;
using namespace std::chrono;

namespace {

std::unique_ptr<icu::Calendar> calendarIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone that createTimeZone allocates, so nothing here has to delete
    // it.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString(zone)), icu::Locale("en_US"), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

system_clock::time_point utc(int y, unsigned m, unsigned d, int hour, int minute = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute};
}

class AgeFixture : public ::testing::Test {
protected:
    // A member rather than a line in each test, so it is in place before the test body runs and
    // lasts until the body has ended.
    support::ScopedEnv env{{"LC_ALL", "C"}};
};

}  // namespace

TEST(AgeParse, ThreeNumbersAtNoonUtc) {
    // Empty and non-numeric parts between hyphens are skipped, and exactly three numbers must
    // remain: "04T10" is no number, which leaves two. Out-of-range values roll over, so 30
    // February 2024 is 1 March and month 13 of 2023 is January 2024.
    const struct {
        const char* date;
        std::optional<sys_days> day;
    } cases[] = {
        {"2024-03-04", sys_days{2024y / March / 4}},
        {"2024-3-4", sys_days{2024y / March / 4}},
        {"2024--03-04-", sys_days{2024y / March / 4}},
        {"2024-x-03-04", sys_days{2024y / March / 4}},
        {"2024-02-30", sys_days{2024y / March / 1}},
        {"2023-13-01", sys_days{2024y / January / 1}},
        {"2024-03", std::nullopt},
        {"2024-03-04-05", std::nullopt},
        {"2024-03-04T10", std::nullopt},
        {"", std::nullopt},
        {"March 4, 2024", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const auto parsed = Age::parse(c.date);
        // Must stop the test on a mismatch, because the parsed value is dereferenced below
        // whenever a day is expected.
        ASSERT_EQ(parsed.has_value(), c.day.has_value());
        if (c.day) {
            EXPECT_EQ(*parsed, time_point_cast<milliseconds>(*c.day + hours{12}));
        }
    }
}

TEST_F(AgeFixture, TextByWholeDays) {
    const auto calendar = calendarIn("UTC");
    const auto now = utc(2024, 6, 15, 9);
    // Counted from 15 June: 7 to 13 days (8 June back to 2 June) are one week, and 34 days (12
    // May) are still four. At 35 days the date takes over, with its year only when that differs
    // from the current one. A future date reads as today, and unreadable text gives an empty
    // string.
    const struct {
        const char* date;
        const char* expect;
    } cases[] = {
        {"2024-06-20", "Today"},
        {"2024-06-15", "Today"},
        {"2024-06-14", "Yesterday"},
        {"2024-06-13", "2 days ago"},
        {"2024-06-09", "6 days ago"},
        {"2024-06-08", "1 week ago"},
        {"2024-06-02", "1 week ago"},
        {"2024-06-01", "2 weeks ago"},
        {"2024-05-25", "3 weeks ago"},
        {"2024-05-12", "4 weeks ago"},
        {"2024-05-11", "May 11"},
        {"2024-01-01", "Jan 1"},
        {"2023-12-31", "Dec 31, 2023"},
        {"2024-06", ""},
        {"soon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(Age::text(c.date, now, *calendar), c.expect);
    }
}

TEST_F(AgeFixture, DaysFollowTheCalendarsTimeZone) {
    // Tokyo has no daylight saving time: its day starts at 15:00 UTC.
    const auto tokyo = calendarIn("Asia/Tokyo");
    // 14:59 UTC is 23:59 in Tokyo, and two minutes later it is 00:01 on 2 May there.
    EXPECT_EQ(Age::text("2024-05-01", utc(2024, 5, 1, 14, 59), *tokyo), "Today");
    EXPECT_EQ(Age::text("2024-05-01", utc(2024, 5, 1, 15, 1), *tokyo), "Yesterday");

    // Los Angeles is still on the day before when UTC has moved on.
    const auto losAngeles = calendarIn("America/Los_Angeles");
    // 06:00 UTC on 2 May is 23:00 on 1 May here, so the first date lies in the local future and
    // still reads as today.
    EXPECT_EQ(Age::text("2024-05-02", utc(2024, 5, 2, 6), *losAngeles), "Today");
    EXPECT_EQ(Age::text("2024-05-01", utc(2024, 5, 2, 6), *losAngeles), "Today");
}

TEST_F(AgeFixture, DaysAcrossDaylightSavingChanges) {
    const auto newYork = calendarIn("America/New_York");
    // Spring forward on 10 March: the week to 00:30 on 11 March is an hour short of 7 × 24 hours.
    EXPECT_EQ(Age::text("2024-03-04", utc(2024, 3, 11, 4, 30), *newYork), "1 week ago");
    // 05:30 UTC is 00:30 local time, half an hour into 10 March and before the clocks change.
    EXPECT_EQ(Age::text("2024-03-09", utc(2024, 3, 10, 5, 30), *newYork), "Yesterday");
    // Fall back on 3 November: 23:30 on the 3rd is 24.5 hours after the day began.
    EXPECT_EQ(Age::text("2024-11-03", utc(2024, 11, 4, 4, 30), *newYork), "Today");
    // 168.5 hours have passed since 28 October began, more than 7 × 24, yet only six calendar
    // days.
    EXPECT_EQ(Age::text("2024-10-28", utc(2024, 11, 4, 4, 30), *newYork), "6 days ago");
}

TEST_F(AgeFixture, ZonesTwelveHoursAheadKeepTheReleaseDay) {
    // Noon UTC is already the next day in Auckland; the release day must not move with it.
    const auto auckland = calendarIn("Pacific/Auckland");
    // 11:30 UTC is 00:30 the next day in Auckland, 13 hours ahead in January.
    EXPECT_EQ(Age::text("2024-01-01", utc(2024, 1, 1, 11, 30), *auckland), "Yesterday");
    EXPECT_EQ(Age::text("2024-01-01", utc(2023, 12, 31, 11, 30), *auckland), "Today");
    EXPECT_EQ(Age::longDate("2024-01-01", *auckland), "January 1, 2024");
    const auto kiritimati = calendarIn("Pacific/Kiritimati");
    EXPECT_EQ(Age::longDate("2024-01-01", *kiritimati), "January 1, 2024");
    // At 14 hours ahead it is already 2 January 2024 there, so the release belongs to last year
    // and shows its year.
    EXPECT_EQ(Age::text("2023-11-01", utc(2024, 1, 1, 11), *kiritimati), "Nov 1, 2023");
}

TEST_F(AgeFixture, LongDatesAreEnglishWhateverTheLocale) {
    const auto honolulu = calendarIn("Pacific/Honolulu");
    EXPECT_EQ(Age::longDate("2024-03-04", *honolulu), "March 4, 2024");
    EXPECT_EQ(Age::longDate("2024-02-30", *honolulu), "March 1, 2024");
    // Unreadable text comes back unchanged here, where the short form gives an empty string.
    EXPECT_EQ(Age::longDate("someday", *honolulu), "someday");
    EXPECT_EQ(Age::longDate("", *honolulu), "");

    UErrorCode status = U_ZERO_ERROR;
    // The calendar carries a German locale of its own, which must not reach the month names.
    icu::GregorianCalendar german(icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale("de_DE"),
                                  status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(Age::longDate("2024-03-04", german), "March 4, 2024");
    EXPECT_EQ(Age::text("2023-03-04", utc(2024, 3, 4, 12), german), "Mar 4, 2023");
}
