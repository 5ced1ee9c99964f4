#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/calendar.h>

namespace porvalis {

// A release's date ("YYYY-MM-DD") as the relative age and the long date that the "What's New"
// block shows. Dates are written with the given calendar and its time zone in the fixed locale
// "en_US_POSIX", so month names are always English.
namespace Age {

// 12:00 UTC of the day, with out-of-range days rolled over as the Gregorian calendar computes
// them; none unless exactly three numbers stand between the hyphens.
std::optional<std::chrono::sys_time<std::chrono::milliseconds>> parse(std::string_view date);

// "Today", "Yesterday", "3 days ago", "1 week ago", "2 weeks ago", else "Mar 4" this year or
// "Mar 4, 2023" another year, counting whole days between the starts of the release's day and of
// the current day in the calendar's time zone; empty when the date cannot be read.
std::string text(std::string_view date, std::chrono::system_clock::time_point now,
                 const icu::Calendar& calendar);

// "March 4, 2024"; the date text itself when it cannot be read.
std::string longDate(std::string_view date, const icu::Calendar& calendar);

}  // namespace Age
}  // namespace porvalis
