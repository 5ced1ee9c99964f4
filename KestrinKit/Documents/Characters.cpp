/*
 * Cuts UTF-8 text into grapheme clusters with an ICU break iterator. The constructor opens the
 * text and finds the first errors; each later call moves one boundary on and returns the bytes
 * since the last one.
 */
#include "KestrinKit/Documents/Characters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <stdexcept>

namespace kestrin {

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
    // After a failed creation there may be no iterator to call, so the status is tested first.
    if (U_SUCCESS(status)) walk_->breaks->setText(walk_->text, status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
}

Characters::~Characters() = default;

std::string_view Characters::next() {
    // ICU counts a UTF-8 UText in bytes, so boundaries cut text_ directly.
    const std::int32_t end = walk_->breaks->next();
    if (end == icu::BreakIterator::DONE) return {};
    const std::size_t start = walk_->start;
    walk_->start = static_cast<std::size_t>(end);
    return text_.substr(start, walk_->start - start);
}

}  // namespace kestrin
