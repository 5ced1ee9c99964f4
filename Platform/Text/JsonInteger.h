#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Whether a JSON number fits the signed 64-bit integers: the one check, for any nlohmann JSON type.
namespace platform::JsonInteger {

// A JSON integer in the signed 64-bit range; none for anything else. The parser reads integers
// above the range as unsigned, so those are refused here rather than wrapped.
template <class Json>
std::optional<std::int64_t> value(const Json& json) {
    if (!json.is_number_integer()) return std::nullopt;
    if (json.is_number_unsigned() && json.template get<std::uint64_t>() >
                                         static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return json.template get<std::int64_t>();
}

// As `value`, and a whole floating-point number in the range too ("12.0", "1e3"), as a reader
// that keeps numbers as doubles accepts them.
template <class Json>
std::optional<std::int64_t> wholeValue(const Json& json) {
    if (!json.is_number_float()) return value(json);
    const double number = json.template get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // -2^63 is a double exactly; 2^63 is the first one past the range.
    if (number < -9223372036854775808.0 || number >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

}  // namespace platform::JsonInteger
