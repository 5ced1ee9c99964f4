/*
 * Converts release notes between plain text, a list of paragraphs and simple HTML. fromText is the
 * strict way in: it splits, trims and counts, and throws Problem when nothing is left or a limit
 * is exceeded. fromHtml and html are counterparts: what html writes, fromHtml reads back
 * unchanged, because escaped text holds no tag that could split it.
 */
#include "PorvalisCore/Releases/ReleaseNotes.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "Platform/Text/Characters.h"
#include "Platform/Text/WhiteSpace.h"

namespace porvalis {
namespace {

// Searches on behind the text just put in, so "&" can become "&amp;" without being found again.
// `from` must not be empty, or the loop would never end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string caseName(ReleaseNotes::Problem::Case which) {
    switch (which) {
        case ReleaseNotes::Problem::Case::tooManyParagraphs:
            return "tooManyParagraphs";
        case ReleaseNotes::Problem::Case::tooLong:
            return "tooLong";
        case ReleaseNotes::Problem::Case::empty:
            break;
    }
    return "empty";
}

}  // namespace

// The message is built here so that what(), which is noexcept, only hands out a pointer and
// allocates nothing.
ReleaseNotes::Problem::Problem(Case which, std::int64_t count)
    : case_(which), count_(count), text_(caseName(which)) {
    if (which != Case::empty) text_ += "(" + std::to_string(count) + ")";
}

ReleaseNotes ReleaseNotes::fromText(std::string_view text) {
    // Invalid bytes become U+FFFD first: the paragraphs are kept and shown as valid UTF-8.
    std::string valid;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUTF8String(valid);
    std::vector<std::string> paragraphs;
    const auto keep = [&](std::string_view line) {
        if (const auto paragraph = platform::WhiteSpace::trimSpaces(line); !paragraph.empty())
            paragraphs.emplace_back(paragraph);
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(valid.data());
    const auto length = static_cast<std::int32_t>(valid.size());
    std::int32_t lineStart = 0;
    for (std::int32_t at = 0; at < length;) {
        // U8_NEXT moves `at` past the character, so `here` is where a break begins and `at` where
        // the next line starts, however many bytes the break takes.
        const std::int32_t here = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (!platform::WhiteSpace::isLineBreak(static_cast<char32_t>(c))) continue;
        keep(std::string_view(valid).substr(static_cast<std::size_t>(lineStart),
                                            static_cast<std::size_t>(here - lineStart)));
        lineStart = at;
    }
    // The last line has no break to end it; when the text ends with a break, this line is empty
    // and dropped.
    keep(std::string_view(valid).substr(static_cast<std::size_t>(lineStart)));

    if (paragraphs.empty()) throw Problem::empty();
    const auto count = static_cast<std::int64_t>(paragraphs.size());
    // Checked before the length, so five paragraphs with 700 characters in all report
    // tooManyParagraphs(5). Exactly 4 paragraphs and exactly 600 characters still pass.
    if (count > maxParagraphs) throw Problem::tooManyParagraphs(count);

    std::int64_t total = 0;
    for (const auto& paragraph : paragraphs) total += platform::Characters::count(paragraph);
    if (total > maxCharacters) throw Problem::tooLong(total);

    ReleaseNotes notes;
    notes.paragraphs = std::move(paragraphs);
    return notes;
}

ReleaseNotes ReleaseNotes::fromHtml(std::string_view html) {
    constexpr std::string_view open = "<p>";
    constexpr std::string_view close = "</p>";
    ReleaseNotes notes;
    std::size_t pieceStart = 0;
    while (true) {
        // Splits at the closing tags: "<p>a</p>x<p>b</p>" gives the pieces "<p>a", "x<p>b" and "",
        // hence the paragraphs "a" and "b".
        const auto pieceEnd = html.find(close, pieceStart);
        const auto piece = html.substr(
            pieceStart, pieceEnd == std::string_view::npos ? std::string_view::npos : pieceEnd - pieceStart);
        if (const auto at = piece.find(open); at != std::string_view::npos) {
            std::string paragraph(piece.substr(at + open.size()));
            // The ampersand comes last, so an escaped entity text reads back as that text.
            replaceAll(paragraph, "&#39;", "'");
            replaceAll(paragraph, "&quot;", "\"");
            replaceAll(paragraph, "&gt;", ">");
            replaceAll(paragraph, "&lt;", "<");
            // "&amp;lt;" ends here as "&lt;"; with this step first, the "&lt;" step would go on to
            // make it "<".
            replaceAll(paragraph, "&amp;", "&");
            notes.paragraphs.push_back(std::move(paragraph));
        }
        if (pieceEnd == std::string_view::npos) break;
        pieceStart = pieceEnd + close.size();
    }
    return notes;
}

std::string ReleaseNotes::html() const {
    std::string result;
    for (auto paragraph : paragraphs) {
        // The ampersand goes first, since the later steps add ampersands of their own: "<" would
        // otherwise end as "&amp;lt;".
        replaceAll(paragraph, "&", "&amp;");
        replaceAll(paragraph, "<", "&lt;");
        replaceAll(paragraph, ">", "&gt;");
        replaceAll(paragraph, "\"", "&quot;");
        replaceAll(paragraph, "'", "&#39;");
        result += "<p>" + paragraph + "</p>";
    }
    return result;
}

}  // namespace porvalis
