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

    // None when the bytes are neither an XML nor a binary property list.
    static std::optional<PropertyList> parse(std::string_view bytes);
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
