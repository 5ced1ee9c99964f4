/*
 * Checks the text form of a generated UUID: hyphen places, upper-case hex digits, version, variant
 * and freshness.
 */
#include "Platform/Text/Uuid.h"

#include <gtest/gtest.h>

namespace {

TEST(Uuid, VersionFourInUpperCaseTextAndFreshEachTime) {
    const auto a = platform::uuidString();
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'A' && a[i] <= 'F'));
    }
    EXPECT_EQ(a[14], '4');
    // The variant bits 10 leave only 8, 9, A or B here.
    EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);
    EXPECT_NE(a, platform::uuidString());
}

}  // namespace
