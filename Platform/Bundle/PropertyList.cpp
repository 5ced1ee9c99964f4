#include "Platform/Bundle/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Seconds between 1970 and libplist's epoch, 2001-01-01.
constexpr std::int64_t appleEpochOffset = 978307200;

// Deeper lists are refused: libplist frees a tree (and writes a binary one) recursively, once per
// level, as do the destructors of PropertyList, and a few hundred thousand levels overflow a
// thread's stack.
constexpr std::size_t maxDepth = 256;
// libplist copies an object for every reference to it, so a small binary list whose objects
// refer to each other many times expands exponentially; its expanded size is bounded instead.
constexpr std::uint64_t maxNodes = 1'000'000;

std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether every quote in a tag closes before its end and holds no quote of the other kind, so that
// parsers which honour both kinds of quote, one kind or none all end the tag at its first '>'.
bool plainQuotes(std::string_view tag) {
    char quote = 0;
    for (const char c : tag) {
        if (c != '"' && c != '\'') continue;
        if (quote == 0)
            quote = c;
        else if (c == quote)
            quote = 0;
        else
            return false;
    }
    return quote == 0;
}

// Whether the XML's elements nest at most maxDepth deep, read as an XML parser reads them: comments,
// CDATA sections, processing instructions and the document type hold no elements, and a closing
// tag must close the element open at that point. libplist builds its tree without recursion but
// frees it recursively, so the depth is bounded before libplist reads the text. Forms that parsers
// may read differently, so that one could see elements where this reading sees none, are refused:
// a comment holding "--" or opening as "<!-->", a declaration or instruction holding '<', a
// document type with an internal subset, a tag with an unclosed quote or with attributes closing
// itself.
bool xmlDepthWithinLimit(std::string_view xml) {
    constexpr auto npos = std::string_view::npos;
    std::vector<std::string_view> open;
    for (std::size_t at = xml.find('<'); at != npos; at = xml.find('<', at)) {
        const auto rest = xml.substr(at);
        if (rest.starts_with("<!--")) {
            const auto end = rest.find("--", 4);
            if (rest.substr(4).starts_with(">") || rest.substr(4).starts_with("->") || end == npos ||
                !rest.substr(end).starts_with("-->"))
                return false;
            at += end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const auto end = rest.find("]]>", 9);
            if (end == npos) return false;
            at += end + 3;
            continue;
        }
        const bool instruction = rest.starts_with("<?");
        if (instruction || rest.starts_with("<!DOCTYPE")) {
            const auto end = rest.find(instruction ? "?>" : ">", 2);
            if (end == npos || (instruction && end == 2)) return false;
            const auto body = rest.substr(2, end - 2);
            if (body.find('<') != npos || (!instruction && body.find('[') != npos) || !plainQuotes(body))
                return false;
            at += end + (instruction ? 2 : 1);
            continue;
        }
        const auto end = rest.find('>');
        if (end == npos) return false;
        const auto tag = rest.substr(1, end - 1);
        if (tag.find('<') != npos || !plainQuotes(tag)) return false;
        at += end + 1;
        const bool closing = tag.starts_with('/');
        const auto body = closing ? tag.substr(1) : tag;
        const auto name = body.substr(0, body.find_first_of(" \t\r\n/"));
        if (name.empty() || name.starts_with('!')) return false;
        const auto after = body.substr(name.size());
        const auto attributes = after.substr(0, after.find_last_not_of(" \t\r\n/") + 1);
        if (closing) {
            if (!attributes.empty() || after.find('/') != npos || open.empty() || open.back() != name)
                return false;
            open.pop_back();
        } else if (after.ends_with('/')) {
            if (!attributes.empty()) return false;
        } else {
            if (open.size() == maxDepth) return false;
            open.push_back(name);
        }
    }
    return true;
}

// Checks a binary list's object table before libplist reads it: every object within the file, no
// UTF-16 text holding U+0000 (libplist asserts on such a text when it is read), and from the top
// object a nesting of at most maxDepth and an expanded size of at most maxNodes.
class BinaryCheck {
public:
    explicit BinaryCheck(std::string_view bytes) : bytes_(bytes) {}

    bool passes() {
        constexpr std::size_t header = 8;
        constexpr std::size_t trailer = 32;
        if (bytes_.size() < header + trailer) return false;
        const std::size_t end = bytes_.size() - trailer;
        offsetSize_ = static_cast<unsigned char>(bytes_[end + 6]);
        refSize_ = static_cast<unsigned char>(bytes_[end + 7]);
        const auto count = bigEndian(bytes_, end + 8, 8);
        const auto top = bigEndian(bytes_, end + 16, 8);
        const auto table = bigEndian(bytes_, end + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        if (count == 0 || top >= count || table < header || table > end ||
            (end - table) / offsetSize_ < count)
            return false;
        offsets_.resize(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            offsets_[i] = bigEndian(bytes_, table + i * offsetSize_, offsetSize_);
            if (offsets_[i] < header || offsets_[i] >= table) return false;
        }
        limit_ = table;
        for (std::uint64_t i = 0; i < count; ++i)
            if (!plainObject(i)) return false;
        return expandedSize(top) <= maxNodes;
    }

private:
    struct Object {
        unsigned type;
        std::uint64_t count;
        std::uint64_t body;  // where the object's contents start
    };

    std::optional<Object> object(std::uint64_t index) const {
        std::uint64_t at = offsets_[index];
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        Object result{static_cast<unsigned>(marker >> 4), marker & 0xFu, 0};
        const bool sized = result.type == 0x4 || result.type == 0x5 || result.type == 0x6 ||
                           result.type == 0x7 || result.type >= 0xA;
        if (result.count == 0xF && sized) {
            if (at >= limit_) return std::nullopt;
            const auto intMarker = static_cast<unsigned char>(bytes_[at++]);
            const std::uint64_t width = std::uint64_t{1} << (intMarker & 0xFu);
            if (intMarker >> 4u != 1 || width > 8 || limit_ - at < width) return std::nullopt;
            result.count = bigEndian(bytes_, at, width);
            at += width;
        }
        result.body = at;
        return result;
    }

    // References of a container, or the text of a UTF-16 string, lie within the objects.
    bool plainObject(std::uint64_t index) const {
        const auto found = object(index);
        if (!found) return false;
        const auto available = limit_ - found->body;
        if (found->type == 0x6) {
            if (found->count > available / 2) return false;
            for (std::uint64_t i = 0; i < found->count; ++i)
                if (bytes_[found->body + 2 * i] == 0 && bytes_[found->body + 2 * i + 1] == 0) return false;
        } else if (found->type == 0xA || found->type == 0xC || found->type == 0xD) {
            const auto references = found->type == 0xD ? 2 : 1;
            if (found->count > available / refSize_ / references) return false;
        }
        return true;
    }

    std::vector<std::uint64_t> children(std::uint64_t index) const {
        const auto found = object(index);
        std::vector<std::uint64_t> result;
        if (found->type != 0xA && found->type != 0xC && found->type != 0xD) return result;
        const auto references = found->count * (found->type == 0xD ? 2 : 1);
        for (std::uint64_t i = 0; i < references; ++i)
            result.push_back(bigEndian(bytes_, found->body + i * refSize_, refSize_));
        return result;
    }

    // The number of nodes libplist makes for the object, saturating above maxNodes; a cycle or a
    // nesting deeper than maxDepth counts as too many. Iterative, as the depth is not yet known.
    std::uint64_t expandedSize(std::uint64_t top) {
        constexpr std::uint64_t tooMany = maxNodes + 1;
        std::vector<std::uint64_t> sizes(offsets_.size(), 0);  // 0: not yet known
        std::vector<bool> open(offsets_.size(), false);
        struct Frame {
            std::uint64_t index;
            std::vector<std::uint64_t> children;
            std::size_t next = 0;
            std::uint64_t size = 1;
        };
        std::vector<Frame> stack;
        stack.push_back({top, children(top)});
        open[top] = true;
        while (!stack.empty()) {
            auto& frame = stack.back();
            if (frame.next == frame.children.size()) {
                sizes[frame.index] = frame.size;
                open[frame.index] = false;
                const auto size = frame.size;
                stack.pop_back();
                if (!stack.empty()) stack.back().size = std::min(tooMany, stack.back().size + size);
                continue;
            }
            const auto child = frame.children[frame.next++];
            if (child >= offsets_.size() || open[child]) return tooMany;
            if (sizes[child] != 0) {
                frame.size = std::min(tooMany, frame.size + sizes[child]);
            } else {
                if (stack.size() >= maxDepth) return tooMany;
                open[child] = true;
                stack.push_back({child, children(child)});
            }
        }
        return sizes[top];
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t limit_ = 0;
    std::vector<std::uint64_t> offsets_;
};

std::string takeString(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// The value of a node that is neither an array nor a dictionary.
PropertyList scalarFrom(plist_t node) {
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
            // Read with its length: plist_get_string_val asserts when a text holds a zero byte.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return {text ? std::string(text, length) : std::string()};
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return {bytes ? PropertyList::Data(bytes, bytes + length) : PropertyList::Data()};
        }
        case PLIST_DATE: {
            std::int32_t sec = 0;
            std::int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            const auto since1970 =
                std::chrono::seconds(std::int64_t{sec} + appleEpochOffset) + std::chrono::microseconds(usec);
            return {PropertyList::Date(std::chrono::duration_cast<PropertyList::Date::duration>(since1970))};
        }
        default:
            // Keys, UIDs and nulls do not occur in the lists we read; keep them as empty text.
            return {std::string()};
    }
}

struct IteratorDeleter {
    void operator()(plist_dict_iter it) const { std::free(it); }
};

// An array or dictionary being converted: its items so far and where its reading stands.
struct Pending {
    plist_t node;
    std::string key;  // its key in the dictionary that holds it
    PropertyList value;
    std::uint32_t next = 0;                           // of an array, the next item
    std::unique_ptr<void, IteratorDeleter> iterator;  // of a dictionary
};

// The tree as a PropertyList; none when it nests deeper than maxDepth. Iterative, with the depth
// bounded, so no list can exhaust the stack however libplist read it.
std::optional<PropertyList> fromNode(plist_t root) {
    std::vector<Pending> stack;
    std::optional<PropertyList> result;
    const auto place = [&](std::string key, PropertyList value) {
        if (stack.empty()) {
            result = std::move(value);
        } else if (auto* items = std::get_if<PropertyList::Array>(&stack.back().value.value)) {
            items->push_back(std::move(value));
        } else {
            std::get<PropertyList::Dictionary>(stack.back().value.value)
                .emplace(std::move(key), std::move(value));
        }
    };
    // False when the node would nest too deep.
    const auto visit = [&](plist_t node, std::string key) {
        const auto type = plist_get_node_type(node);
        if (type != PLIST_ARRAY && type != PLIST_DICT) {
            place(std::move(key), scalarFrom(node));
            return true;
        }
        if (stack.size() == maxDepth) return false;
        Pending pending{node, std::move(key), {PropertyList::Array{}}, 0, nullptr};
        if (type == PLIST_DICT) {
            pending.value = {PropertyList::Dictionary{}};
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            pending.iterator.reset(it);
        }
        stack.push_back(std::move(pending));
        return true;
    };
    if (!visit(root, {})) return std::nullopt;
    while (!stack.empty()) {
        auto& top = stack.back();
        plist_t child = nullptr;
        std::string key;
        if (top.iterator) {
            char* text = nullptr;
            plist_dict_next_item(top.node, top.iterator.get(), &text, &child);
            key = takeString(text);
        } else if (top.next < plist_array_get_size(top.node)) {
            child = plist_array_get_item(top.node, top.next++);
        }
        if (child) {
            if (!visit(child, std::move(key))) return std::nullopt;
            continue;
        }
        auto finished = std::move(stack.back());
        stack.pop_back();
        place(std::move(finished.key), std::move(finished.value));
    }
    return result;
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
    if (bytes.empty() || bytes.size() > maxBytes) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), length)) {
        if (!BinaryCheck(bytes).passes()) return std::nullopt;
    } else if (!xmlDepthWithinLimit(bytes)) {
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), length, &raw);
    if (!raw) return std::nullopt;
    Node node(raw);
    return fromNode(node.get());
}

std::optional<PropertyList> PropertyList::parseXml(std::string_view bytes) {
    if (bytes.empty() || plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
        return std::nullopt;
    return parse(bytes);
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
