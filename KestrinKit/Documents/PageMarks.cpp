/*
 * Turns a page mark into what a stamping tool draws: which pages it touches, what text it prints
 * and where the box sits. Page text is read by PageRanges, whose 1-based ranges become zero-based
 * indexes here. The functions share no state, so a caller may use them in whatever order suits it,
 * passing running values such as the Bates offset or the count of lines already numbered.
 */
#include "KestrinKit/Documents/PageMarks.h"

#include <algorithm>

#include "KestrinKit/Documents/PageRanges.h"
#include "KestrinKit/Documents/TextRules.h"

namespace kestrin::PageMarks {
namespace {

// Copies the text between matches and resumes after each placeholder, so an inserted value is not
// searched again within the same call. The placeholder must not be empty: the search would then
// match at the same position without end.
std::string replaced(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string out;
    std::size_t start = 0;
    for (auto found = text.find(placeholder); found != std::string_view::npos;
         found = text.find(placeholder, start)) {
        out.append(text.substr(start, found - start)).append(value);
        start = found + placeholder.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

std::optional<std::vector<std::int64_t>> pages(const PageMark& mark, std::int64_t pageCount) {
    std::vector<std::int64_t> indexes;
    if (TextRules::trimSpaces(mark.pages).empty()) {
        for (std::int64_t page = 0; page < pageCount; ++page) indexes.push_back(page);
        return indexes;
    }
    std::vector<PageRange> ranges;
    try {
        ranges = PageRanges::parse(TextRules::trimSpaces(mark.pages), pageCount);
    } catch (const PageRangeError&) {
        return std::nullopt;
    }
    // Ranges are closed and 1-based, hence the inclusive end and the minus one: "2-3, 3" yields 1,
    // 2, 2 at this point.
    for (const auto& range : ranges)
        for (auto page = range.first; page <= range.last; ++page) indexes.push_back(page - 1);
    // Removing duplicates looks at neighbours alone, so the sort has to come first; 1, 2, 2 then
    // becomes 1, 2.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

std::string expand(std::string_view text, std::int64_t page, std::int64_t pageCount, std::string_view date,
                   std::string_view file, const std::optional<std::string>& label) {
    // The order shows in the result: a label containing "{date}" has it filled in by a later step,
    // while a file name containing "{page}" keeps it as written.
    auto out = replaced(text, "{page}", label ? *label : std::to_string(page + 1));
    out = replaced(out, "{pages}", std::to_string(pageCount));
    out = replaced(out, "{date}", date);
    return replaced(out, "{file}", file);
}

std::string batesNumber(std::string_view prefix, std::int64_t digits, std::int64_t start,
                        std::string_view suffix, std::int64_t offset) {
    const std::int64_t number = start + offset;
    const std::string text = std::to_string(number);
    const auto width = std::min<std::int64_t>(digits, 12);
    // A number longer than the width gives a negative difference, raised to zero here, so it is
    // printed whole. With 6 digits, start 1 and offset 4, "5" gets five zeros and becomes
    // "000005".
    const auto zeros = std::max<std::int64_t>(width - static_cast<std::int64_t>(text.size()), 0);
    // Length of the leading minus, which counts towards the width: -5 in 4 characters is "-", two
    // zeros, then "5".
    const std::size_t sign = number < 0 ? 1 : 0;
    std::string out(prefix);
    out.append(text, 0, sign).append(static_cast<std::size_t>(zeros), '0').append(text, sign).append(suffix);
    return out;
}

std::vector<LineNumber> lineNumbers(std::int64_t lines, std::int64_t every, bool restartEachPage,
                                    std::int64_t before) {
    // A step of at least 1 keeps the remainder below from dividing by zero.
    const std::int64_t step = every > 1 ? every : 1;
    const std::int64_t base = restartEachPage ? 0 : before;
    std::vector<LineNumber> out;
    for (std::int64_t line = 0; line < lines; ++line) {
        // With 12 lines before and a step of 5, line index 2 gets number 15; when numbering
        // restarts, line index 4 gets number 5.
        const std::int64_t number = base + line + 1;
        if (number % step == 0) out.push_back({line, number});
    }
    return out;
}

Point origin(PageMark::Slot slot, Size box, Size page, double margin) {
    const double left = margin;
    const double center = (page.width - box.width) / 2;
    const double right = page.width - margin - box.width;
    // Since y grows upwards and the result is the box's lower-left corner, both margin and box
    // height come off the page height: 800 - 20 - 30 gives 750.
    const double top = page.height - margin - box.height;
    const double bottom = margin;
    using Slot = PageMark::Slot;
    switch (slot) {
        case Slot::topLeft:
            return {left, top};
        case Slot::topCenter:
            return {center, top};
        case Slot::topRight:
            return {right, top};
        case Slot::middle:
            // The middle slot is centred both ways and takes no account of the margin.
            return {center, (page.height - box.height) / 2};
        case Slot::bottomLeft:
            return {left, bottom};
        case Slot::bottomCenter:
            return {center, bottom};
        case Slot::bottomRight:
            return {right, bottom};
    }
    // Reached when the slot holds none of the listed values; the result is then the page corner
    // (0, 0).
    return {};
}

}  // namespace kestrin::PageMarks
