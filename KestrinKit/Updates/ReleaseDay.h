#pragma once
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// A calendar day in UTC, whatever the user's time zone, for the dates of releases.
class ReleaseDay {
public:
    explicit ReleaseDay(std::int64_t daysSince1970) : daysSince1970_(daysSince1970) {}
    // The day that holds `date`; instants before 1970 give negative days.
    explicit ReleaseDay(std::chrono::system_clock::time_point date);
    // Reads the "YYYY-MM-DD" form back; none for a text that is not a real day.
    static std::optional<ReleaseDay> parse(std::string_view text);

    std::int64_t daysSince1970() const { return daysSince1970_; }
    // The start of the day, 00:00 UTC.
    std::chrono::system_clock::time_point date() const;
    ReleaseDay adding(std::int64_t days) const { return ReleaseDay(daysSince1970_ + days); }
    // "%04d-%02d-%02d" of the day's year, month and day.
    std::string description() const;

    friend auto operator<=>(const ReleaseDay&, const ReleaseDay&) = default;

private:
    std::int64_t daysSince1970_;
};

}  // namespace kestrin

// JSON form {"daysSince1970": <integer>}; anything else fails the surrounding document.
template <>
struct nlohmann::adl_serializer<kestrin::ReleaseDay> {
    static kestrin::ReleaseDay from_json(const nlohmann::json& json);
    static void to_json(nlohmann::json& json, const kestrin::ReleaseDay& day);
};

template <>
struct std::hash<kestrin::ReleaseDay> {
    std::size_t operator()(const kestrin::ReleaseDay& day) const noexcept {
        return std::hash<std::int64_t>{}(day.daysSince1970());
    }
};
