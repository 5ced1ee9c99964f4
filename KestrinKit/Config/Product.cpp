#include "KestrinKit/Config/Product.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace kestrin {
namespace {

// A whole decimal number with an optional sign and nothing else; anything else, or an overflow, is 0.
std::int64_t countOf(const std::optional<std::string>& text) {
    if (!text) return 0;
    std::string_view digits = *text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // from_chars takes the minus sign itself, which keeps the most negative value in range.
    const std::string_view number = negative ? std::string_view(*text) : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size()) return 0;
    return value;
}

}  // namespace

Product::Product(std::string name, std::string boxName, std::int64_t boxCount)
    : name(std::move(name)), boxName(std::move(boxName)), boxCount(boxCount) {}

Product::Product(const OwnerConfig& config)
    : name(config.string("CFBundleDisplayName").value_or(config.string("CFBundleName").value_or("?"))),
      boxName(config.string("KSBoxName").value_or("?")),
      boxCount(countOf(config.string("KSBoxCount"))) {}

}  // namespace kestrin
