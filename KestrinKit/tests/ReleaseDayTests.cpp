/*
 * Checks ReleaseDay, a calendar day stored as a count of days since 1 January 1970. Instants,
 * ten-character dates and JSON all lead to that one number, and days before 1970 are negative.
 */
#include "KestrinKit/Updates/ReleaseDay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using kestrin::ReleaseDay;
using std::chrono::seconds;
using std::chrono::system_clock;

TEST(ReleaseDay, DayOfAnInstantRoundsTowardsThePast) {
    const system_clock::time_point epoch{};
    // Plain integer division would turn -1 second into day 0, so the division has to round down.
    // Second 86399 is the last one of day 0.
    EXPECT_EQ(ReleaseDay(epoch - seconds(1)).daysSince1970(), -1);
    EXPECT_EQ(ReleaseDay(epoch).daysSince1970(), 0);
    EXPECT_EQ(ReleaseDay(epoch + seconds(86399)).daysSince1970(), 0);
    EXPECT_EQ(ReleaseDay(epoch + seconds(86400)).daysSince1970(), 1);
    EXPECT_EQ(ReleaseDay(-1).date(), epoch - seconds(86400));
    EXPECT_EQ(ReleaseDay(0).adding(-1), ReleaseDay(-1));
    EXPECT_EQ(ReleaseDay(19782).adding(0), ReleaseDay(19782));
}

TEST(ReleaseDay, TextFormRoundTrips) {
    const struct {
        std::int64_t days;
        const char* text;
    } cases[] = {{0, "1970-01-01"}, {19782, "2024-02-29"}, {-1, "1969-12-31"}, {-719528, "0000-01-01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReleaseDay(c.days).description(), c.text);
        EXPECT_EQ(ReleaseDay::parse(c.text), ReleaseDay(c.days));
    }
}

TEST(ReleaseDay, ReadsOnlyRealDaysOfTenCharacters) {
    // The text must have exactly ten characters and name a day that exists. "2024-1-005" passes as
    // 5 January, while "2024-1-05" has nine characters and "2024-1-287" has no such day. Year
    // 20240 is read but 99999 is not, so the year has an upper bound.
    const struct {
        const char* text;
        std::optional<std::int64_t> days;
    } cases[] = {
        {"2024-1-005", 19727},  // other widths pass while the whole text has ten characters
        {"+2024-1-05", 19727},        {"2024-1-05", std::nullopt},   {"2024/02/29", std::nullopt},
        {" 2024-02-2", std::nullopt}, {"2024-02-29 ", std::nullopt}, {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt}, {"2024-00-10", std::nullopt},  {"2024-01-00", std::nullopt},
        {"2024--1-01", std::nullopt}, {"20240-1-01", 6672980},       {"2024-1-287", std::nullopt},
        {"99999-1-01", std::nullopt}, {"2024-0x-01", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto day = ReleaseDay::parse(c.text);
        EXPECT_EQ(day ? std::optional(day->daysSince1970()) : std::nullopt, c.days);
    }
}

TEST(ReleaseDay, JsonFormNeedsAWholeNumber) {
    EXPECT_EQ(nlohmann::json(ReleaseDay(19782)).dump(), R"({"daysSince1970":19782})");
    EXPECT_EQ(nlohmann::json::parse(R"({"daysSince1970":-3})").get<ReleaseDay>(), ReleaseDay(-3));
    // nlohmann::json would convert 1.5 or 2^64 - 1 to a signed integer without complaint, so the
    // reader has to check for a whole number in range itself.
    for (const char* bad : {R"({})", R"({"daysSince1970":1.5})", R"({"daysSince1970":"19782"})",
                            R"({"daysSince1970":18446744073709551615})", R"([19782])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(nlohmann::json::parse(bad).get<ReleaseDay>(), nlohmann::json::exception);
    }
}

}  // namespace
