#include "PorvalisCore/Releases/ReleaseNotes.h"

#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace porvalis {
namespace {

bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Spaces and tabs only: the Unicode space separators and the horizontal tab.
bool isBlank(UChar32 c) {
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

icu::UnicodeString trimmed(const icu::UnicodeString& line) {
    std::int32_t start = 0;
    std::int32_t end = line.length();
    while (start < end && isBlank(line.char32At(start))) start = line.moveIndex32(start, 1);
    while (end > start) {
        const auto last = line.moveIndex32(end, -1);
        if (!isBlank(line.char32At(last))) break;
        end = last;
    }
    return icu::UnicodeString(line, start, end - start);
}

std::int64_t graphemes(icu::BreakIterator& characters, const icu::UnicodeString& text) {
    characters.setText(text);
    std::int64_t count = 0;
    for (characters.first(); characters.next() != icu::BreakIterator::DONE;) ++count;
    return count;
}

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

ReleaseNotes::Problem::Problem(Case which, std::int64_t count)
    : case_(which), count_(count), text_(caseName(which)) {
    if (which != Case::empty) text_ += "(" + std::to_string(count) + ")";
}

ReleaseNotes ReleaseNotes::fromText(std::string_view text) {
    const auto all =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::vector<icu::UnicodeString> lines(1);
    for (std::int32_t at = 0; at < all.length(); at = all.moveIndex32(at, 1)) {
        const auto c = all.char32At(at);
        if (isLineBreak(c)) {
            lines.emplace_back();
        } else {
            lines.back().append(c);
        }
    }
    std::vector<icu::UnicodeString> paragraphs;
    for (const auto& line : lines) {
        if (auto paragraph = trimmed(line); !paragraph.isEmpty()) paragraphs.push_back(std::move(paragraph));
    }

    if (paragraphs.empty()) throw Problem::empty();
    const auto count = static_cast<std::int64_t>(paragraphs.size());
    if (count > maxParagraphs) throw Problem::tooManyParagraphs(count);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no character break rules");
    std::int64_t total = 0;
    for (const auto& paragraph : paragraphs) total += graphemes(*characters, paragraph);
    if (total > maxCharacters) throw Problem::tooLong(total);

    ReleaseNotes notes;
    for (const auto& paragraph : paragraphs) {
        std::string utf8;
        paragraph.toUTF8String(utf8);
        notes.paragraphs.push_back(std::move(utf8));
    }
    return notes;
}

ReleaseNotes ReleaseNotes::fromHtml(std::string_view html) {
    constexpr std::string_view open = "<p>";
    constexpr std::string_view close = "</p>";
    ReleaseNotes notes;
    std::size_t pieceStart = 0;
    while (true) {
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
