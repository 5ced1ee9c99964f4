/*
 * Checks how Product takes its display name, box name and box count from an Info.plist-style
 * dictionary wrapped in OwnerConfig. Names come from the first usable key and end at "?"; a count
 * that cannot be read becomes 0.
 */
#include "KestrinKit/Config/Product.h"

#include <gtest/gtest.h>

namespace {

using kestrin::OwnerConfig;
using kestrin::Product;
using platform::PropertyList;

PropertyList text(const char* value) {
    return {std::string(value)};
}

TEST(Product, NamesFallBackInOrder) {
    const struct {
        const char* name;
        PropertyList::Dictionary info;
        Product expect;
    } cases[] = {
        {"display name first",
         {{"CFBundleDisplayName", text("Porvalis")},
          {"CFBundleName", text("porvalis")},
          {"KSBoxName", text("Box")}},
         {"Porvalis", "Box", 0}},
        {"bundle name next",
         {{"CFBundleDisplayName", text("")}, {"CFBundleName", text("porvalis")}},
         {"porvalis", "?", 0}},
        {"neither", {{"CFBundleName", text("PLACEHOLDER")}}, {"?", "?", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Product(OwnerConfig(c.info)), c.expect);
    }
}

// One leading sign is allowed, but no spaces, decimal point or hex prefix. Both ends of the 64-bit
// range are read exactly, and one past the top gives 0 instead of wrapping or clamping. A value
// stored as a number, not as text, gives 0 too.
TEST(Product, BoxCountIsAWholeDecimalNumberOrZero) {
    const struct {
        PropertyList value;
        std::int64_t expect;
    } cases[] = {
        {text("12"), 12},
        {text("+12"), 12},
        {text("-3"), -3},
        {text("12 "), 0},
        {text(" 12"), 0},
        {text("1.0"), 0},
        {text("+"), 0},
        {text("-"), 0},
        {text("+-3"), 0},
        {text("0x10"), 0},
        {text("99999999999999999999"), 0},
        {text("9223372036854775807"), INT64_MAX},
        {text("-9223372036854775808"), INT64_MIN},
        {text("9223372036854775808"), 0},
        {{std::int64_t{12}}, 0},
    };
    for (const auto& c : cases) {
        // The last row holds no string, so its label needs a fallback before string() is
        // dereferenced.
        SCOPED_TRACE(c.value.string() ? *c.value.string() : "a number");
        EXPECT_EQ(Product(OwnerConfig({{"KSBoxCount", c.value}})).boxCount, c.expect);
    }
}

}  // namespace
