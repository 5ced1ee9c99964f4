#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <variant>

namespace kestrin {

// Why page-range text could not be read; what() is the case with its payload, such as
// "outOfRange(page: 12, count: 10)".
class PageRangeError : public std::exception {
public:
    struct Unreadable {
        std::string piece;  // the trimmed comma-separated piece, dashes already turned into hyphens
    };
    struct OutOfRange {
        std::int64_t page;
        std::int64_t count;
    };
    struct Backwards {
        std::int64_t first;
        std::int64_t last;
    };
    struct Empty {};
    using Value = std::variant<Unreadable, OutOfRange, Backwards, Empty>;

    static PageRangeError unreadable(std::string piece) {
        return PageRangeError(Unreadable{std::move(piece)});
    }
    static PageRangeError outOfRange(std::int64_t page, std::int64_t count) {
        return PageRangeError(OutOfRange{page, count});
    }
    static PageRangeError backwards(std::int64_t first, std::int64_t last) {
        return PageRangeError(Backwards{first, last});
    }
    static PageRangeError empty() { return PageRangeError(Empty{}); }

    const Value& value() const { return value_; }
    const char* what() const noexcept override { return text_.c_str(); }

    // Pieces compare by canonical equivalence.
    friend bool operator==(const PageRangeError& a, const PageRangeError& b);

private:
    explicit PageRangeError(Value value);

    Value value_;
    std::string text_;
};

}  // namespace kestrin
