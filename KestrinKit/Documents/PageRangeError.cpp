/*
 * Builds the message of a page-range error once, at construction, and compares errors by case and
 * payload. Keeping the finished text in the object lets what() return a pointer without
 * allocating, which suits its noexcept promise.
 */
#include "KestrinKit/Documents/PageRangeError.h"

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {
namespace {

// Visitor with one overload for each case of the variant; a case added to Value without an
// overload here does not compile.
struct Describe {
    std::string operator()(const PageRangeError::Unreadable& c) const {
        return "unreadable(\"" + c.piece + "\")";
    }
    std::string operator()(const PageRangeError::OutOfRange& c) const {
        return "outOfRange(page: " + std::to_string(c.page) + ", count: " + std::to_string(c.count) + ")";
    }
    std::string operator()(const PageRangeError::Backwards& c) const {
        return "backwards(" + std::to_string(c.first) + ", " + std::to_string(c.last) + ")";
    }
    std::string operator()(const PageRangeError::Empty&) const { return "empty"; }
};

}  // namespace

// The message is made from value_, not from the moved-from parameter. This relies on value_ being
// declared before text_, since members are initialised in declaration order.
PageRangeError::PageRangeError(Value value)
    : value_(std::move(value)), text_(std::visit(Describe{}, value_)) {}

bool operator==(const PageRangeError& a, const PageRangeError& b) {
    // Once the cases are known to agree, each std::get below names the alternative that b really
    // holds and cannot throw.
    if (a.value_.index() != b.value_.index()) return false;
    if (const auto* x = std::get_if<PageRangeError::Unreadable>(&a.value_))
        return TextRules::canonicallyEqual(x->piece, std::get<PageRangeError::Unreadable>(b.value_).piece);
    if (const auto* x = std::get_if<PageRangeError::OutOfRange>(&a.value_)) {
        const auto& y = std::get<PageRangeError::OutOfRange>(b.value_);
        return x->page == y.page && x->count == y.count;
    }
    if (const auto* x = std::get_if<PageRangeError::Backwards>(&a.value_)) {
        const auto& y = std::get<PageRangeError::Backwards>(b.value_);
        return x->first == y.first && x->last == y.last;
    }
    // Both are Empty, which carries no payload to compare.
    return true;
}

}  // namespace kestrin
