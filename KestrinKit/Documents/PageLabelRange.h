#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "KestrinKit/Documents/CaseText.h"
#include "KestrinKit/Documents/JsonFields.h"

namespace kestrin {

// One run of page labels: from page index startPage on, pages are numbered from firstNumber in
// one style, after a prefix ("A-1", "A-2" …), as in a PDF page-label dictionary.
struct PageLabelRange {
    enum class Style { numbers, romanUpper, romanLower, lettersUpper, lettersLower, none };

    std::int64_t startPage = 0;  // zero-based page index
    Style style = Style::numbers;
    std::string prefix;
    std::int64_t firstNumber = 1;

    PageLabelRange() = default;
    // A firstNumber below 1 becomes 1.
    PageLabelRange(std::int64_t startPage, Style style, std::string prefix, std::int64_t firstNumber);

    // Prefixes compare by canonical equivalence.
    friend bool operator==(const PageLabelRange& a, const PageLabelRange& b);
};

template <>
struct CaseNames<PageLabelRange::Style> {
    static constexpr std::array<std::string_view, 6> names{"numbers",      "romanUpper",   "romanLower",
                                                           "lettersUpper", "lettersLower", "none"};
};

// The style's name in a PDF page-label dictionary ('D', 'R', 'r', 'A', 'a'); none for `none`.
std::optional<char> pdfName(PageLabelRange::Style style);

// Keys "startPage", "style", "prefix", "firstNumber" in this order (nlohmann::ordered_json keeps
// it); all required on reading, and a stored firstNumber is taken as it is.
template <JsonValue Json>
void to_json(Json& json, const PageLabelRange& range) {
    json = Json::object();
    json["startPage"] = range.startPage;
    json["style"] = range.style;
    json["prefix"] = range.prefix;
    json["firstNumber"] = range.firstNumber;
}

template <JsonValue Json>
void from_json(const Json& json, PageLabelRange& range) {
    range.startPage = JsonFields::int64(json, "startPage");
    range.style = JsonFields::field(json, "style").template get<PageLabelRange::Style>();
    range.prefix = JsonFields::text(json, "prefix");
    range.firstNumber = JsonFields::int64(json, "firstNumber");
}

}  // namespace kestrin

template <>
struct std::hash<kestrin::PageLabelRange> {
    std::size_t operator()(const kestrin::PageLabelRange& range) const;
};
