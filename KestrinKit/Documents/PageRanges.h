#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Documents/PageRangeError.h"

namespace kestrin {

// A closed range of 1-based page numbers, first <= last; a single page n is (n, n).
struct PageRange {
    std::int64_t first = 1;
    std::int64_t last = 1;
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

// The reader of page-range text such as "1-3, 5", shared by the PDF tools.
namespace PageRanges {

// The ranges in the order written, repeats and overlaps kept. An en or em dash reads as a
// hyphen; "7-" runs to the last page. Throws PageRangeError for the first problem met.
std::vector<PageRange> parse(std::string_view text, std::int64_t pageCount);

// (1, 1), (2, 2) … (count, count); empty for a count of 0 or less.
std::vector<PageRange> everyPage(std::int64_t pageCount);

// "4" for a single page, "2-9" otherwise.
std::string text(const PageRange& range);

}  // namespace PageRanges
}  // namespace kestrin
