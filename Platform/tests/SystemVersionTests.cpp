#include "Platform/Process/SystemVersion.h"

#include <gtest/gtest.h>

using platform::SystemVersion;

TEST(SystemVersion, ParsesUpToThreeNumbers) {
    const struct {
        const char* text;
        SystemVersion expect;
    } cases[] = {
        {"26.0", {26, 0, 0}},   {"26", {26, 0, 0}},       {"26.1", {26, 1, 0}},
        {"26.0.1", {26, 0, 1}}, {"26.0.1.9", {26, 0, 1}}, {"26..4", {26, 4, 0}},
        {".5", {5, 0, 0}},      {"+27.0", {27, 0, 0}},    {"+7.1", {7, 1, 0}},
        {"-3", {-3, 0, 0}},     {"+-3", {0, 0, 0}},       {"26.-2.9", {26, -2, 9}},
        {"12abc.1", {0, 1, 0}}, {"26.x", {26, 0, 0}},     {"26.99999999999999999999", {26, 0, 0}},
        {"", {0, 0, 0}},        {"x", {0, 0, 0}},         {"word", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemVersion::parse(c.text), c.expect);
    }
}

TEST(SystemVersion, RunningIsTheBuildSetting) {
    EXPECT_GT(SystemVersion::running(), SystemVersion{});
}
