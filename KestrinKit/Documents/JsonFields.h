/*
 * Reads typed values out of JSON objects by key. Each typed reader goes through field(), which
 * finds the value, then checks its kind before converting it, and reports a mismatch through
 * fail(). Because the checks come first, nlohmann's silent conversions between numbers and
 * booleans are never reached.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Text/JsonInteger.h"

// Strict readers for the kit's JSON forms, for nlohmann::json and nlohmann::ordered_json alike:
// a key must be present and hold a value of the right kind; numbers that do not fit the field
// fail instead of being cut down. Failures are nlohmann's own exceptions.
namespace kestrin::JsonFields {

// Never returns, so callers can use the checked value straight after the test. The exception has
// the same type and number as nlohmann's own for a value of the wrong kind.
template <class Json>
[[noreturn]] void fail(const Json& value, const std::string& message) {
    throw nlohmann::json::type_error::create(302, message, &value);
}

template <class Json>
const Json& field(const Json& object, const char* key) {
    if (!object.is_object()) fail(object, std::string("expected an object holding \"") + key + "\"");
    // A missing key throws nlohmann's out_of_range here, not the type_error of fail(). The result
    // refers into the object and lives only as long as it does.
    return object.at(key);
}

template <class Json>
std::int64_t int64(const Json& object, const char* key) {
    const auto& value = field(object, key);
    const auto number = platform::JsonInteger::value(value);
    if (!number) fail(value, std::string("\"") + key + "\" must be a signed 64-bit integer");
    return *number;
}

template <class Json>
std::uint32_t uint32(const Json& object, const char* key) {
    const auto& value = field(object, key);
    // A negative number is turned down before the value is read as unsigned. 4294967295 passes and
    // 4294967296 does not; 5.0 fails too, since nlohmann keeps it as a floating-point number.
    const bool fits = value.is_number_integer() &&
                      (value.is_number_unsigned() || value.template get<std::int64_t>() >= 0) &&
                      value.template get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max();
    if (!fits) fail(value, std::string("\"") + key + "\" must be an integer from 0 to 4294967295");
    return static_cast<std::uint32_t>(value.template get<std::uint64_t>());
}

template <class Json>
double number(const Json& object, const char* key) {
    const auto& value = field(object, key);
    // Integers count as numbers here, so a stored 1 reads as 1.0.
    if (!value.is_number()) fail(value, std::string("\"") + key + "\" must be a number");
    return value.template get<double>();
}

template <class Json>
bool boolean(const Json& object, const char* key) {
    const auto& value = field(object, key);
    if (!value.is_boolean()) fail(value, std::string("\"") + key + "\" must be a boolean");
    return value.template get<bool>();
}

template <class Json>
std::string text(const Json& object, const char* key) {
    const auto& value = field(object, key);
    if (!value.is_string()) fail(value, std::string("\"") + key + "\" must be a string");
    return value.template get<std::string>();
}

std::string base64(const std::vector<std::uint8_t>& bytes);
// Padded Base64 only; none for anything else.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

// Fails in two steps: text() rejects a missing or non-string value, then the decoder's empty
// result becomes an exception. That is why at() can look the key up again for the message without
// failing itself.
template <class Json>
std::vector<std::uint8_t> bytes(const Json& object, const char* key) {
    auto decoded = fromBase64(text(object, key));
    if (!decoded) fail(object.at(key), std::string("\"") + key + "\" must be Base64 text");
    return std::move(*decoded);
}

}  // namespace kestrin::JsonFields
