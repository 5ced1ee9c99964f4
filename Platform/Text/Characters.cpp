#include "Platform/Text/Characters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// Below U+0300 (where combining marks begin) every code point is a character of its own, except
// that CR LF makes one; none when the text holds anything higher or invalid bytes. Counting plain
// texts this way spares the break iterator, which is far slower.
std::optional<std::int64_t> simpleCount(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::int64_t count = 0;
    UChar32 previous = 0;
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || c >= 0x300) return std::nullopt;
        if (!(c == '\n' && previous == '\r')) ++count;
        previous = c;
    }
    return count;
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
    walk_->breaks.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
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
    if (const auto simple = simpleCount(text)) return *simple;
    Characters characters(text);
    std::int64_t count = 0;
    while (!characters.next().empty()) ++count;
    return count;
}

std::string_view Characters::prefix(std::string_view text, std::int64_t count) {
    // Every character takes at least one byte, so a text of no more bytes than `count` is whole;
    // most texts are, and making a break iterator costs far more than walking one.
    if (count >= 0 && text.size() <= static_cast<std::size_t>(count)) return text;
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
