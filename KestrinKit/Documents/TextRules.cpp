/*
 * Normalizes and compares UTF-8 text through ICU and finds character edges through the platform
 * helper. canonicallyEqual rests on nfc, so é as one code point equals e followed by a combining
 * accent.
 */
#include "KestrinKit/Documents/TextRules.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "Platform/Text/Characters.h"

namespace kestrin::TextRules {
namespace {

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return *normalizer;
}

}  // namespace

std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto& normalizer = nfcNormalizer();
    const auto source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Text already in NFC goes back as its original bytes, not re-encoded from UTF-16.
    if (normalizer.isNormalized(source, status) && U_SUCCESS(status)) return std::string(text);
    std::string out;
    normalizer.normalize(source, status).toUTF8String(out);
    // ICU calls do nothing once the status has failed, so this check also covers isNormalized.
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Equal bytes settle it without normalizing.
    return a == b || nfc(a) == nfc(b);
}

std::size_t firstCharacterLength(std::string_view text) {
    return platform::Characters::prefix(text, 1).size();
}

std::size_t lastCharacterStart(std::string_view text) {
    return platform::Characters::lastStart(text);
}

}  // namespace kestrin::TextRules
