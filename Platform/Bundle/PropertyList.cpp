#include "Platform/Bundle/PropertyList.h"

#include <plist/plist.h>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Seconds between 1970 and libplist's epoch, 2001-01-01.
constexpr std::int64_t appleEpochOffset = 978307200;

std::string takeString(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

PropertyList fromNode(plist_t node);

PropertyList::Dictionary dictionaryFrom(plist_t node) {
    PropertyList::Dictionary result;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &key, &child);
        if (!child) {
            std::free(key);
            break;
        }
        result.emplace(takeString(key), fromNode(child));
    }
    std::free(it);
    return result;
}

PropertyList fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return {b != 0};
        }
        case PLIST_UINT: {
            std::uint64_t n = 0;
            plist_get_uint_val(node, &n);
            return {static_cast<std::int64_t>(n)};
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return {d};
        }
        case PLIST_STRING: {
            char* s = nullptr;
            plist_get_string_val(node, &s);
            return {takeString(s)};
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            PropertyList::Data data(bytes, bytes + length);
            std::free(bytes);
            return {std::move(data)};
        }
        case PLIST_DATE: {
            std::int32_t sec = 0;
            std::int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            const auto since1970 =
                std::chrono::seconds(sec + appleEpochOffset) + std::chrono::microseconds(usec);
            return {PropertyList::Date(std::chrono::duration_cast<PropertyList::Date::duration>(since1970))};
        }
        case PLIST_ARRAY: {
            PropertyList::Array items;
            const std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < count; ++i)
                items.push_back(fromNode(plist_array_get_item(node, i)));
            return {std::move(items)};
        }
        case PLIST_DICT:
            return {dictionaryFrom(node)};
        default:
            // Keys, UIDs and nulls do not occur in the lists we read; keep them as empty text.
            return {std::string()};
    }
}

plist_t toNode(const PropertyList& list) {
    struct Visitor {
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(std::int64_t n) const { return plist_new_uint(static_cast<std::uint64_t>(n)); }
        plist_t operator()(double d) const { return plist_new_real(d); }
        plist_t operator()(const std::string& s) const { return plist_new_string(s.c_str()); }
        plist_t operator()(const PropertyList::Data& d) const {
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        plist_t operator()(const PropertyList::Date& date) const {
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count();
            const auto seconds = micros / 1000000 - appleEpochOffset;
            return plist_new_date(static_cast<std::int32_t>(seconds),
                                  static_cast<std::int32_t>(micros % 1000000));
        }
        plist_t operator()(const PropertyList::Array& items) const {
            plist_t node = plist_new_array();
            for (const auto& item : items) plist_array_append_item(node, toNode(item));
            return node;
        }
        plist_t operator()(const PropertyList::Dictionary& entries) const {
            plist_t node = plist_new_dict();
            for (const auto& [key, item] : entries) plist_dict_set_item(node, key.c_str(), toNode(item));
            return node;
        }
    };
    return std::visit(Visitor{}, list.value);
}

}  // namespace

std::optional<PropertyList> PropertyList::parse(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    if (!raw) return std::nullopt;
    Node node(raw);
    return fromNode(node.get());
}

std::string PropertyList::toXml() const {
    Node node(toNode(*this));
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    std::string result(xml ? xml : "", length);
    std::free(xml);
    return result;
}

const PropertyList* PropertyList::find(const std::string& key) const {
    const auto* entries = dictionary();
    if (!entries) return nullptr;
    const auto it = entries->find(key);
    return it == entries->end() ? nullptr : &it->second;
}

}  // namespace platform
