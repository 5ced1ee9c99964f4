/*
 * Converts between time points and the fixed-width text of a stored date. Writing floors to the
 * second and formats in UTC; reading takes digits and separators from fixed positions, checks them
 * against calendar and clock, and then removes the written offset. Fractions of a second are lost
 * on a round trip.
 */
#include "KestrinKit/Storage/JSONDate.h"

#include <ctime>

namespace kestrin {
namespace {

// The digits at `at`, exactly `count` of them.
std::optional<int> number(std::string_view text, std::size_t at, std::size_t count) {
    // A text that ends early gives none here, so the loop can index without a check of its own.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isAt(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

}  // namespace

std::string isoDate(std::chrono::system_clock::time_point time) {
    // Floors rather than truncates, so half a second before 1970 becomes -1, not 0.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::optional<std::chrono::system_clock::time_point> parseIsoDate(std::string_view text) {
    const auto year = number(text, 0, 4), month = number(text, 5, 2), day = number(text, 8, 2);
    const auto hour = number(text, 11, 2), minute = number(text, 14, 2), second = number(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (!isAt(text, 4, '-') || !isAt(text, 7, '-') || !isAt(text, 10, 'T') || !isAt(text, 13, ':') ||
        !isAt(text, 16, ':'))
        return std::nullopt;
    // Two digits reach 99 at most, which month and day hold unchanged, so month 13 stays 13 and
    // fails `ok()`.
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month(*month),
                                           std::chrono::day(*day)};
    // Second 60 admits a leap second; the sum below carries it, so 23:59:60 becomes 00:00:00 of
    // the next day.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

    std::chrono::minutes offset{0};
    if (text.size() == 20 && text[19] == 'Z') {
        // UTC as written.
    } else if (text.size() == 25 && (text[19] == '+' || text[19] == '-') && isAt(text, 22, ':')) {
        const auto hours = number(text, 20, 2), minutes = number(text, 23, 2);
        if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
        offset = std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
        if (text[19] == '-') offset = -offset;
    } else {
        return std::nullopt;
    }
    // The offset says how far the written time is ahead of UTC, so it is subtracted:
    // 12:00:00+02:00 gives 10:00:00 UTC.
    return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
           std::chrono::seconds(*second) - offset;
}

}  // namespace kestrin
