/*
 * Reads page-range text into closed 1-based ranges and writes a range back as text. Parsing first
 * unifies the dashes, then splits at commas, then splits each piece at hyphens and checks every
 * number against the page count. The first problem is thrown as a PageRangeError, so a caller gets
 * either the full list or no list.
 */
#include "KestrinKit/Documents/PageRanges.h"

#include <charconv>

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin::PageRanges {
namespace {

// Works on UTF-8 bytes. Both dashes take three bytes, so one length serves to skip either; other
// bytes are copied unchanged.
std::string withHyphens(std::string_view text) {
    static constexpr std::string_view enDash = "\u2013";
    static constexpr std::string_view emDash = "\u2014";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto rest = text.substr(i);
        if (rest.starts_with(enDash) || rest.starts_with(emDash)) {
            out += '-';
            i += enDash.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Empty parts are kept, which parse relies on: "7-" gives "7" and "", the sign of an open range.
// The parts are views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Takes the whole piece as well as the part, so that an error for "2-x" quotes "2-x" and not just
// "x".
std::int64_t pageNumber(std::string_view part, std::string_view piece, std::int64_t pageCount) {
    auto digits = TextRules::trimSpaces(part);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t number = 0;
    const auto* end = digits.data() + digits.size();
    // Only digits may follow the optional plus sign: from_chars alone would also take a minus.
    const bool digitsOnly = !digits.empty() && digits.front() >= '0' && digits.front() <= '9';
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // A number too large for 64 bits sets the error code and is reported as unreadable, not as out
    // of range. Characters left over after the digits, as in "5a", are caught by the stop
    // position.
    if (!digitsOnly || error != std::errc{} || stop != end)
        throw PageRangeError::unreadable(std::string(piece));
    if (number < 1 || number > pageCount) throw PageRangeError::outOfRange(number, pageCount);
    return number;
}

}  // namespace

std::vector<PageRange> parse(std::string_view text, std::int64_t pageCount) {
    // The pieces below are views into this string, so it has to stay alive and unchanged until
    // parsing ends.
    const auto hyphenated = withHyphens(text);
    std::vector<std::string_view> pieces;
    for (const auto raw : split(hyphenated, ',')) {
        const auto piece = TextRules::trimSpaces(raw);
        // Blank pieces are dropped: "1,,3," reads as pages 1 and 3, while "," alone leaves nothing
        // and throws the empty error.
        if (!piece.empty()) pieces.push_back(piece);
    }
    if (pieces.empty()) throw PageRangeError::empty();

    std::vector<PageRange> ranges;
    ranges.reserve(pieces.size());
    for (const auto piece : pieces) {
        const auto parts = split(piece, '-');
        if (parts.size() == 1) {
            const auto page = pageNumber(parts[0], piece, pageCount);
            ranges.push_back({page, page});
        } else if (parts.size() == 2) {
            const auto first = pageNumber(parts[0], piece, pageCount);
            // A blank end means the last page, so "7-" of 10 pages is 7 to 10. A blank start has
            // no such meaning: "-5" fails in pageNumber as unreadable.
            const auto last =
                TextRules::trimSpaces(parts[1]).empty() ? pageCount : pageNumber(parts[1], piece, pageCount);
            if (last < first) throw PageRangeError::backwards(first, last);
            ranges.push_back({first, last});
        } else {
            // More than one hyphen, as in "1-2-3", gives three or more parts and has no reading as
            // a range.
            throw PageRangeError::unreadable(std::string(piece));
        }
    }
    return ranges;
}

std::vector<PageRange> everyPage(std::int64_t pageCount) {
    std::vector<PageRange> ranges;
    for (std::int64_t page = 1; page <= pageCount; ++page) ranges.push_back({page, page});
    return ranges;
}

std::string text(const PageRange& range) {
    if (range.first == range.last) return std::to_string(range.first);
    return std::to_string(range.first) + "-" + std::to_string(range.last);
}

}  // namespace kestrin::PageRanges
