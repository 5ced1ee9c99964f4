#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// The stored texts of an enumeration without payloads, in the order of its cases. Specialised
// beside each enumeration; the helpers below give every such enumeration its text, its reading
// from text, its list of all cases and its JSON form (the bare case text).
template <class E>
struct CaseNames;

template <class E>
concept TextCase = requires {
    CaseNames<E>::names;
};

template <TextCase E>
constexpr std::string_view caseText(E value) {
    return CaseNames<E>::names[static_cast<std::size_t>(value)];
}

template <TextCase E>
constexpr std::optional<E> caseFromText(std::string_view text) {
    for (std::size_t i = 0; i < CaseNames<E>::names.size(); ++i)
        if (CaseNames<E>::names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

template <TextCase E>
constexpr auto allCases() {
    std::array<E, CaseNames<E>::names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<E>(i);
    return cases;
}

// nlohmann::json or nlohmann::ordered_json.
template <class Json>
concept JsonValue = nlohmann::detail::is_basic_json<Json>::value;

}  // namespace kestrin

// A serializer rather than to_json/from_json overloads, which would be ambiguous with
// nlohmann's own conversion of enumerations to their numbers.
template <kestrin::TextCase E>
struct nlohmann::adl_serializer<E, void> {
    template <class Json>
    static void to_json(Json& json, E value) {
        json = std::string(kestrin::caseText(value));
    }

    template <class Json>
    static void from_json(const Json& json, E& value) {
        const auto text = json.template get<std::string>();
        const auto found = kestrin::caseFromText<E>(text);
        if (!found)
            throw nlohmann::json::type_error::create(302, "unknown case text \"" + text + "\"", &json);
        value = *found;
    }
};
