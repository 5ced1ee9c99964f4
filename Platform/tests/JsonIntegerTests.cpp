/*
 * Checks which JSON values JsonInteger reads as a signed 64-bit integer: value() takes only
 * numbers written as integers, while wholeValue() also takes floating-point ones without a
 * fraction.
 */
#include "Platform/Text/JsonInteger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

namespace JsonInteger = platform::JsonInteger;
using Number = std::optional<std::int64_t>;

TEST(JsonInteger, OnlyNumbersThatFitTheSignedRange) {
    // The limits are not symmetric: -9223372036854775808.0 is exactly INT64_MIN and fits, while
    // 9223372036854775808.0 is one above INT64_MAX and must give nullopt.
    const struct {
        const char* json;
        Number integer;
        Number whole;
    } cases[] = {
        {"0", 0, 0},
        {"-9223372036854775808", INT64_MIN, INT64_MIN},
        {"9223372036854775807", INT64_MAX, INT64_MAX},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"12.0", std::nullopt, 12},
        {"1e3", std::nullopt, 1000},
        {"12.5", std::nullopt, std::nullopt},
        {"9223372036854775808.0", std::nullopt, std::nullopt},
        {"-9223372036854775808.0", std::nullopt, INT64_MIN},
        {"\"12\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto json = nlohmann::json::parse(c.json);
        EXPECT_EQ(JsonInteger::value(json), c.integer);
        EXPECT_EQ(JsonInteger::wholeValue(json), c.whole);
        // ordered_json is a separate type from json, so value() has to accept both.
        EXPECT_EQ(JsonInteger::value(nlohmann::ordered_json::parse(c.json)), c.integer);
    }
}

}  // namespace
