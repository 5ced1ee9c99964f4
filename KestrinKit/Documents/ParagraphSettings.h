#pragma once
#include "KestrinKit/Documents/CaseText.h"
#include "KestrinKit/Documents/JsonFields.h"

namespace kestrin {

// The knobs of paragraph reflow.
struct ParagraphSettings {
    double gap = 1.45;        // largest line pitch, in line heights, that still continues a paragraph
    bool joinHyphens = true;  // "exam-" + "ple" gives "example"
    bool keepLines = false;   // every non-blank line is a paragraph of its own

    friend bool operator==(const ParagraphSettings&, const ParagraphSettings&) = default;
};

// Members "gap", "joinHyphens", "keepLines" in this order (nlohmann::ordered_json keeps it); all
// three are required on reading.
template <JsonValue Json>
void to_json(Json& json, const ParagraphSettings& settings) {
    json = Json::object();
    json["gap"] = settings.gap;
    json["joinHyphens"] = settings.joinHyphens;
    json["keepLines"] = settings.keepLines;
}

template <JsonValue Json>
void from_json(const Json& json, ParagraphSettings& settings) {
    settings.gap = JsonFields::number(json, "gap");
    settings.joinHyphens = JsonFields::boolean(json, "joinHyphens");
    settings.keepLines = JsonFields::boolean(json, "keepLines");
}

}  // namespace kestrin
