#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One value of a property list (XML or binary), as a plain tree.
struct PropertyList {
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList>;
    using Data = std::vector<std::uint8_t>;
    using Date = std::chrono::system_clock::time_point;

    std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary> value;

    // Lists above this size are refused unread.
    static constexpr std::size_t maxBytes = 64 << 20;

    // None when the bytes are neither an XML nor a binary property list, or are one that nests
    // deeper or expands further than a bundle's lists ever do (such lists are refused before
    // libplist reads them, as they would exhaust its stack or memory), or XML in a form that
    // parsers read differently (an unmatched closing tag, a comment holding "--", …).
    static std::optional<PropertyList> parse(std::string_view bytes);
    // As parse, for lists that must be XML: a binary list is refused.
    static std::optional<PropertyList> parseXml(std::string_view bytes);
    std::string toXml() const;

    // Typed views; null when the value is of another type.
    const std::string* string() const { return std::get_if<std::string>(&value); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value); }
    const bool* boolean() const { return std::get_if<bool>(&value); }
    const Array* array() const { return std::get_if<Array>(&value); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value); }
    const Data* data() const { return std::get_if<Data>(&value); }

    // The entry for `key` when this is a dictionary that has it.
    const PropertyList* find(const std::string& key) const;

    friend bool operator==(const PropertyList&, const PropertyList&) = default;
};

}  // namespace platform
