/*
 * Describes a stamp for PDF pages and its JSON form. A mark pairs one content, a variant of four
 * cases, with a role, a slot and settings for its look. Writing goes from the serializers at the
 * end to the to_json functions, which nest the content under the name of its case; reading goes
 * through PageMarkJson, which finds that name, checks each field with JsonFields and returns a
 * finished mark. Bad input throws, so no half-read mark reaches the caller.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "KestrinKit/Documents/CaseText.h"
#include "KestrinKit/Documents/JsonFields.h"

namespace kestrin {

// Something stamped on the pages of a PDF: what, which kind, where, how it looks and on which
// pages. Lengths are points; `pages` is page-range text, empty for every page.
struct PageMark {
    // The values index the names in CaseNames below, so both lists must keep the same order and
    // length. Documents store the text, not the number, so changing a name breaks reading of older
    // ones.
    enum class Slot { topLeft, topCenter, topRight, middle, bottomLeft, bottomCenter, bottomRight };
    // Tied to its own list of names in the same way. The role is independent of the content's
    // case: pageNumber() and watermark() both carry Text.
    enum class Role { header, footer, watermark, lineNumbers, bates, pageNumber };

    struct Content {
        struct Text {
            std::string text;  // with placeholders, see PageMarks::expand
        };
        struct Bates {
            std::string prefix;
            std::int64_t digits = 0;
            std::int64_t start = 0;
            std::string suffix;
        };
        struct LineNumbers {
            std::int64_t every = 1;
            bool restartEachPage = false;
        };
        struct Picture {
            std::vector<std::uint8_t> bytes;
            double scale = 1;
        };
        // Holds exactly one case. The order of the alternatives is not stored, as JSON names the
        // case by key. Comparing and writing pick the branch by type and treat Picture as whatever
        // is left, so a fifth case needs a branch in both, and a key and a switch case in
        // PageMarkJson::content.
        std::variant<Text, Bates, LineNumbers, Picture> value;

        // The factories take their arguments by value and move them on, so a caller that passes a
        // temporary pays for no copy of the text or bytes.
        static Content text(std::string text) { return {Text{std::move(text)}}; }
        static Content bates(std::string prefix, std::int64_t digits, std::int64_t start,
                             std::string suffix) {
            return {Bates{std::move(prefix), digits, start, std::move(suffix)}};
        }
        static Content lineNumbers(std::int64_t every, bool restartEachPage) {
            return {LineNumbers{every, restartEachPage}};
        }
        static Content picture(std::vector<std::uint8_t> bytes, double scale) {
            return {Picture{std::move(bytes), scale}};
        }

        // Texts compare by canonical equivalence.
        friend bool operator==(const Content& a, const Content& b);
    };

    Content content;
    // Role and slot have no default here, so every mark must get them, with its content, through
    // the constructor.
    Role role;
    Slot slot;
    double size = 10;
    std::uint32_t color = 0x333333;  // 0xRRGGBB
    double opacity = 1;
    double angle = 0;  // degrees
    bool behind = false;
    double margin = 36;
    // Kept as text and not parsed here; reading from JSON checks only that it is a string.
    std::string pages;

    // The settings not passed here keep the defaults above.
    PageMark(Content content, Role role, Slot slot);
    static PageMark pageNumber(std::string text, Slot slot);
    static PageMark watermark(std::string text);

    friend bool operator==(const PageMark& a, const PageMark& b);
};

template <>
struct CaseNames<PageMark::Slot> {
    // caseText() indexes this array by the enumeration's value without a bounds check, and
    // allCases() takes its length from it, so it needs one entry for each slot.
    static constexpr std::array<std::string_view, 7> names{
        "topLeft", "topCenter", "topRight", "middle", "bottomLeft", "bottomCenter", "bottomRight"};
};

template <>
struct CaseNames<PageMark::Role> {
    // In the order of Role; "bates" at index 4 is Role::bates.
    static constexpr std::array<std::string_view, 6> names{"header",      "footer", "watermark",
                                                           "lineNumbers", "bates",  "pageNumber"};
};

// A content is an object with one key naming the case: {"text": {"_0": …}},
// {"bates": {"prefix", "digits", "start", "suffix"}}, {"lineNumbers": {"every", "restartEachPage"}},
// {"picture": {"_0": Base64 bytes, "scale"}}.
template <JsonValue Json>
void to_json(Json& json, const PageMark::Content& content) {
    // Filled before the outer object exists, because the key it goes under is known only once the
    // visitor has returned.
    Json payload = Json::object();
    const char* name = std::visit(
        [&payload](const auto& c) -> const char* {
            using Case = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Case, PageMark::Content::Text>) {
                payload["_0"] = c.text;
                return "text";
            } else if constexpr (std::is_same_v<Case, PageMark::Content::Bates>) {
                payload["prefix"] = c.prefix;
                payload["digits"] = c.digits;
                payload["start"] = c.start;
                payload["suffix"] = c.suffix;
                return "bates";
            } else if constexpr (std::is_same_v<Case, PageMark::Content::LineNumbers>) {
                payload["every"] = c.every;
                payload["restartEachPage"] = c.restartEachPage;
                return "lineNumbers";
            } else {
                // JSON has no byte strings, so the picture travels as Base64 text, which
                // JsonFields::bytes turns back on reading.
                payload["_0"] = JsonFields::base64(c.bytes);
                payload["scale"] = c.scale;
                return "picture";
            }
        },
        content.value);
    // Starts from a fresh object, so a value that held something else before ends up with the one
    // case key.
    json = Json::object();
    json[name] = std::move(payload);
}

// The ten keys in field order (nlohmann::ordered_json keeps it); "color" in decimal.
template <JsonValue Json>
void to_json(Json& json, const PageMark& mark) {
    json = Json::object();
    // Each assignment runs the serializer for its type: the content becomes a nested object, and
    // role and slot become their case texts.
    json["content"] = mark.content;
    json["role"] = mark.role;
    json["slot"] = mark.slot;
    json["size"] = mark.size;
    // A JSON number, so the default 0x333333 is written as 3355443.
    json["color"] = mark.color;
    json["opacity"] = mark.opacity;
    json["angle"] = mark.angle;
    json["behind"] = mark.behind;
    json["margin"] = mark.margin;
    json["pages"] = mark.pages;
}

namespace PageMarkJson {

inline constexpr const char* wrongCaseCount = "Invalid number of keys found, expected one.";

template <JsonValue Json>
PageMark::Content content(const Json& json) {
    if (!json.is_object()) JsonFields::fail(json, "a mark's content must be an object");
    // The position in this list is also the number the switch below selects by, so the two must
    // change together.
    static constexpr std::array<const char*, 4> cases{"text", "bates", "lineNumbers", "picture"};
    int found = -1;
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        // Only the four known names are counted. An object with "text" and an unknown key still
        // reads as a text, while "text" together with "bates" fails.
        if (!json.contains(cases[i])) continue;
        if (found >= 0) JsonFields::fail(json, wrongCaseCount);
        found = i;
    }
    // Reached with -1 when none of the names is there, as in an empty object; going on would index
    // the list with -1.
    if (found < 0) JsonFields::fail(json, wrongCaseCount);
    // The payload's own kind is not tested here: each reader below goes through JsonFields::field,
    // which fails when it is not an object.
    const auto& payload = json.at(cases[found]);
    switch (found) {
        case 0:
            return PageMark::Content::text(JsonFields::text(payload, "_0"));
        case 1:
            return PageMark::Content::bates(
                JsonFields::text(payload, "prefix"), JsonFields::int64(payload, "digits"),
                JsonFields::int64(payload, "start"), JsonFields::text(payload, "suffix"));
        case 2:
            return PageMark::Content::lineNumbers(JsonFields::int64(payload, "every"),
                                                  JsonFields::boolean(payload, "restartEachPage"));
        // Only index 3, the picture, is left at this point. The scale may be written as a whole
        // number, such as 1.
        default:
            return PageMark::Content::picture(JsonFields::bytes(payload, "_0"),
                                              JsonFields::number(payload, "scale"));
    }
}

// All ten keys are required, in any order; other keys are ignored.
template <JsonValue Json>
PageMark mark(const Json& json) {
    // These three are read first because the constructor needs them. C++ leaves the order of
    // evaluating the arguments open, so with several bad fields it is not fixed which one the
    // exception names.
    PageMark mark(content(JsonFields::field(json, "content")),
                  JsonFields::field(json, "role").template get<PageMark::Role>(),
                  JsonFields::field(json, "slot").template get<PageMark::Slot>());
    mark.size = JsonFields::number(json, "size");
    // Read as an unsigned integer, so a negative or fractional color throws instead of wrapping or
    // being rounded.
    mark.color = JsonFields::uint32(json, "color");
    mark.opacity = JsonFields::number(json, "opacity");
    mark.angle = JsonFields::number(json, "angle");
    mark.behind = JsonFields::boolean(json, "behind");
    mark.margin = JsonFields::number(json, "margin");
    mark.pages = JsonFields::text(json, "pages");
    return mark;
}

}  // namespace PageMarkJson
}  // namespace kestrin

// Neither type has a natural empty value, so reading goes through a serializer that returns one.
template <>
struct nlohmann::adl_serializer<kestrin::PageMark::Content> {
    // The form of from_json that returns its value. The usual form fills an object made
    // beforehand, which a PageMark cannot offer, having no default constructor.
    template <class Json>
    static kestrin::PageMark::Content from_json(const Json& json) {
        return kestrin::PageMarkJson::content(json);
    }
    // This specialisation replaces nlohmann's default serializer, which would have found the free
    // to_json by itself, so writing has to be forwarded by hand.
    template <class Json>
    static void to_json(Json& json, const kestrin::PageMark::Content& content) {
        // The qualified name matters: a bare to_json would find this member function and call it
        // again without end.
        kestrin::to_json(json, content);
    }
};

template <>
struct nlohmann::adl_serializer<kestrin::PageMark> {
    template <class Json>
    static kestrin::PageMark from_json(const Json& json) {
        // Reads the nested content through the serializer's own reader, PageMarkJson::content,
        // called directly from mark().
        return kestrin::PageMarkJson::mark(json);
    }
    template <class Json>
    static void to_json(Json& json, const kestrin::PageMark& mark) {
        kestrin::to_json(json, mark);
    }
};
