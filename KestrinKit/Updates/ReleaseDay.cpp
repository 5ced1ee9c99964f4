#include "KestrinKit/Updates/ReleaseDay.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Text/JsonInteger.h"

namespace kestrin {
namespace {

using Days = std::chrono::duration<std::int64_t, std::chrono::days::period>;

// A decimal number with an optional leading "+"; an empty piece is no number.
std::optional<int> number(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> result;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        result.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return result;
        start = end + 1;
    }
}

}  // namespace

ReleaseDay::ReleaseDay(std::chrono::system_clock::time_point date)
    : daysSince1970_(std::chrono::floor<Days>(date.time_since_epoch()).count()) {}

std::optional<ReleaseDay> ReleaseDay::parse(std::string_view text) {
    // Only the length and the three numbers are tested, so pieces of other widths pass ("2024-1-005").
    if (text.size() != 10) return std::nullopt;
    const auto parts = pieces(text, '-');
    if (parts.size() != 3) return std::nullopt;
    const auto year = number(parts[0]), month = number(parts[1]), day = number(parts[2]);
    if (!year || !month || !day) return std::nullopt;
    if (*year > static_cast<int>(std::chrono::year::max()) || *month > 12 || *day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    return ReleaseDay(std::chrono::sys_days{date}.time_since_epoch().count());
}

std::chrono::system_clock::time_point ReleaseDay::date() const {
    return std::chrono::system_clock::time_point{Days{daysSince1970_}};
}

std::string ReleaseDay::description() const {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{daysSince1970_}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace kestrin

kestrin::ReleaseDay nlohmann::adl_serializer<kestrin::ReleaseDay>::from_json(const nlohmann::json& json) {
    const auto& value = json.at("daysSince1970");
    const auto days = platform::JsonInteger::value(value);
    if (!days) throw nlohmann::json::type_error::create(302, "daysSince1970 must be a whole number", &value);
    return kestrin::ReleaseDay(*days);
}

void nlohmann::adl_serializer<kestrin::ReleaseDay>::to_json(nlohmann::json& json,
                                                            const kestrin::ReleaseDay& day) {
    json = nlohmann::json{{"daysSince1970", day.daysSince1970()}};
}
