#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Documents/PageMark.h"

// What a stamping tool needs of a page mark for each page. Page indexes are zero-based; y grows
// upwards from the page's lower-left corner.
namespace kestrin::PageMarks {

struct Size {
    double width = 0;
    double height = 0;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct LineNumber {
    std::int64_t line = 0;    // index of the text line on the page
    std::int64_t number = 0;  // number to print beside it
    friend bool operator==(const LineNumber&, const LineNumber&) = default;
};

// Sorted, distinct page indexes the mark applies to; every page when its page text is blank;
// none when the page text cannot be read.
std::optional<std::vector<std::int64_t>> pages(const PageMark& mark, std::int64_t pageCount);

// Fills in "{page}" (the label, else index + 1), "{pages}", "{date}" and "{file}", in this order,
// each step working on the result of the one before.
std::string expand(std::string_view text, std::int64_t page, std::int64_t pageCount, std::string_view date,
                   std::string_view file, const std::optional<std::string>& label);

// prefix, the number start + offset padded with zeros to min(digits, 12) characters, suffix. The
// zeros go after a minus sign ("-005"), so the number still reads as one.
std::string batesNumber(std::string_view prefix, std::int64_t digits, std::int64_t start,
                        std::string_view suffix, std::int64_t offset);

// Every `every`-th line number (every line when every <= 1), counting on from `before` unless
// numbering restarts on each page.
std::vector<LineNumber> lineNumbers(std::int64_t lines, std::int64_t every, bool restartEachPage,
                                    std::int64_t before);

// Where the lower-left corner of a box goes on the page; the margin keeps it off the nearer edges.
Point origin(PageMark::Slot slot, Size box, Size page, double margin);

}  // namespace kestrin::PageMarks
