#include "Platform/Text/Characters.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// A code point that joins no neighbour into one character but as CR LF: one whose grapheme
// cluster break class is Other, Control, CR or LF. Between two such code points every rule of
// the segmentation but CR LF's puts a boundary (the rules that join need an Extend, ZWJ,
// SpacingMark, Prepend, regional indicator or Hangul jamo on one side), so a text of them needs
// no break iterator. Below U+0300, where combining marks begin, every code point is one.
bool standsAlone(UChar32 c) {
    if (c < 0x300) return true;
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_OTHER:
        case U_GCB_CONTROL:
        case U_GCB_CR:
        case U_GCB_LF:
            return true;
        default:
            return false;
    }
}

// The first `limit` characters of a text whose code points all stand alone: where they end and
// how many there are (fewer when the text is shorter). None when a code point before that end or
// just after it may join a neighbour, or a byte is invalid.
struct Span {
    std::size_t end;
    std::int64_t count;
};

std::optional<Span> simpleSpan(std::string_view text, std::int64_t limit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::int64_t seen = 0;
    UChar32 previous = 0;
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || !standsAlone(c)) return std::nullopt;
        if (!(c == '\n' && previous == '\r')) {
            if (seen == limit) return Span{static_cast<std::size_t>(start), seen};
            ++seen;
        }
        previous = c;
    }
    return Span{text.size(), seen};
}

// Making a character break iterator reads and converts its rules anew each time; a copy of one
// made once per thread shares them.
std::unique_ptr<icu::BreakIterator> characterBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> breaks(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
        return breaks;
    }();
    std::unique_ptr<icu::BreakIterator> copy(made->clone());
    if (!copy) throw std::bad_alloc();
    return copy;
}

}  // namespace

struct Characters::Walk {
    UText* text = nullptr;
    std::unique_ptr<icu::BreakIterator> breaks;
    std::size_t start = 0;

    ~Walk() { utext_close(text); }
};

Characters::Characters(std::string_view text) : text_(text), walk_(std::make_unique<Walk>()) {
    UErrorCode status = U_ZERO_ERROR;
    walk_->text = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    walk_->breaks = characterBreaks();
    if (U_SUCCESS(status)) walk_->breaks->setText(walk_->text, status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
}

Characters::~Characters() = default;

std::string_view Characters::next() {
    const std::int32_t end = walk_->breaks->next();
    if (end == icu::BreakIterator::DONE) return {};
    const std::size_t start = walk_->start;
    walk_->start = static_cast<std::size_t>(end);
    return text_.substr(start, walk_->start - start);
}

std::int64_t Characters::count(std::string_view text) {
    // No text has more characters than bytes.
    if (const auto simple = simpleSpan(text, static_cast<std::int64_t>(text.size()))) return simple->count;
    Characters characters(text);
    std::int64_t count = 0;
    while (!characters.next().empty()) ++count;
    return count;
}

std::string_view Characters::prefix(std::string_view text, std::int64_t count) {
    // Every character takes at least one byte, so a text of no more bytes than `count` is whole;
    // most texts are.
    if (count >= 0 && text.size() <= static_cast<std::size_t>(count)) return text;
    if (const auto simple = simpleSpan(text, std::max<std::int64_t>(count, 0)))
        return text.substr(0, simple->end);
    Characters characters(text);
    std::size_t end = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto character = characters.next();
        if (character.empty()) break;
        end += character.size();
    }
    return text.substr(0, end);
}

std::size_t Characters::lastStart(std::string_view text) {
    if (text.empty()) return 0;
    Characters characters(text);
    return static_cast<std::size_t>(characters.walk_->breaks->preceding(static_cast<int32_t>(text.size())));
}

}  // namespace platform
