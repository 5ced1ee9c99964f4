#pragma once
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Dates in the family's JSON files are ISO 8601 texts in UTC to the second: "2026-12-13T10:40:05Z".
std::string isoDate(std::chrono::system_clock::time_point time);
// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM"; none for anything else.
std::optional<std::chrono::system_clock::time_point> parseIsoDate(std::string_view text);

}  // namespace kestrin

// Lets every stored value hold a time point and have it written as an ISO 8601 text.
template <>
struct nlohmann::adl_serializer<std::chrono::system_clock::time_point> {
    static void to_json(nlohmann::json& json, const std::chrono::system_clock::time_point& time) {
        json = kestrin::isoDate(time);
    }
    static void from_json(const nlohmann::json& json, std::chrono::system_clock::time_point& time) {
        const auto* text = json.get_ptr<const std::string*>();
        const auto parsed = text ? kestrin::parseIsoDate(*text) : std::nullopt;
        if (!parsed) throw nlohmann::json::type_error::create(302, "expected an ISO 8601 date", &json);
        time = *parsed;
    }
};
