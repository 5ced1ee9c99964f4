#include "KestrinKit/Documents/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

namespace kestrin::TextRules {
namespace {

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

template <class Keep>
std::string_view trim(std::string_view text, Keep isTrimmed) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return *normalizer;
}

struct Breaks {
    UText* text = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator;

    explicit Breaks(std::string_view utf8) {
        UErrorCode status = U_ZERO_ERROR;
        text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_SUCCESS(status)) iterator->setText(text, status);
        if (U_FAILURE(status)) {
            utext_close(text);
            throw std::runtime_error(u_errorName(status));
        }
    }
    ~Breaks() { utext_close(text); }
    Breaks(const Breaks&) = delete;
    Breaks& operator=(const Breaks&) = delete;
};

}  // namespace

bool isSpace(char32_t c) {
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

std::string_view trimSpaces(std::string_view text) {
    return trim(text, isSpace);
}

std::string_view trimSpacesAndNewlines(std::string_view text) {
    return trim(text, [](char32_t c) { return isSpace(c) || isLineBreak(c); });
}

std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto& normalizer = nfcNormalizer();
    const auto source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (normalizer.isNormalized(source, status) && U_SUCCESS(status)) return std::string(text);
    std::string out;
    normalizer.normalize(source, status).toUTF8String(out);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    return a == b || nfc(a) == nfc(b);
}

std::size_t firstCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    Breaks breaks(text);
    return static_cast<std::size_t>(breaks.iterator->following(0));
}

std::size_t lastCharacterStart(std::string_view text) {
    if (text.empty()) return 0;
    Breaks breaks(text);
    return static_cast<std::size_t>(breaks.iterator->preceding(static_cast<int32_t>(text.size())));
}

}  // namespace kestrin::TextRules
