/*
 * Holds the rectangles and terms to black out and answers questions about them. Marks are filtered
 * on entry and later looked up by page. Terms are stored as typed and folded afresh at each
 * comparison, so addTerm and matches agree on what counts as the same text. The cleaning of
 * document info rests on that same match.
 */
#include "KestrinKit/Documents/RedactionPlan.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {
namespace {

// ICU owns the shared instance, so the returned reference must not be deleted.
const icu::Normalizer2& normalizer(UNormalization2Mode mode, const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* instance = icu::Normalizer2::getInstance(nullptr, name, mode, status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return *instance;
}

// The halfwidth and fullwidth forms and the ideographic space fold to their ordinary width.
bool hasWidthForm(UChar32 c) {
    return c == 0x3000 || (c >= 0xFF00 && c <= 0xFFEF);
}

// Describes the same area with positive sizes: x 10 with width -4 becomes x 6 with width 4.
RedactionPlan::Rect standardized(const RedactionPlan::Rect& r) {
    auto out = r;
    if (out.width < 0) {
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}

}  // namespace

RedactionPlan::Rect RedactionPlan::Rect::null() {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return {infinity, infinity, 0, 0};
}

// One infinite coordinate is enough, whichever its sign; the sizes play no part.
bool RedactionPlan::Rect::isNull() const {
    return std::isinf(x) || std::isinf(y);
}

bool operator==(const RedactionPlan::Rect& a, const RedactionPlan::Rect& b) {
    // Settled before any sizes are compared, so two null rectangles are equal whatever their width
    // and height.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const auto x = standardized(a);
    const auto y = standardized(b);
    return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
}

bool operator==(const RedactionPlan& a, const RedactionPlan& b) {
    // Order counts for marks and terms alike. Passing both end iterators makes lists of different
    // length unequal instead of reading past the shorter one.
    return a.marks == b.marks && std::equal(a.terms.begin(), a.terms.end(), b.terms.begin(), b.terms.end(),
                                            [](const std::string& x, const std::string& y) {
                                                return TextRules::canonicallyEqual(x, y);
                                            });
}

void RedactionPlan::addMark(std::int64_t page, Rect box) {
    // Sizes may be negative, so their absolute values are tested; a width of -20 is kept.
    if (box.isNull() || std::abs(box.width) < 1 || std::abs(box.height) < 1) return;
    marks.push_back({page, box});
}

void RedactionPlan::removeMark(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(marks.size())) return;
    // Later marks move down by one, so indexes a caller holds beyond this one no longer fit.
    marks.erase(marks.begin() + index);
}

void RedactionPlan::clear() {
    marks.clear();
    terms.clear();
}

void RedactionPlan::addTerm(std::string_view text) {
    const auto term = TextRules::trimSpacesAndNewlines(text);
    if (term.empty()) return;
    const auto folded = fold(term);
    // With "Café" stored, "CAFE" folds to the same text and is not added.
    if (std::any_of(terms.begin(), terms.end(), [&](const std::string& t) { return fold(t) == folded; }))
        return;
    terms.emplace_back(term);
}

void RedactionPlan::removeTerm(std::string_view text) {
    // Compares exact bytes, unlike addTerm: "cafe" does not remove a stored "Café".
    std::erase_if(terms, [text](const std::string& t) { return t == text; });
}

// Reduces text to a form for comparison: width forms are made ordinary, characters decomposed,
// non-spacing marks dropped, case folded and the rest recomposed. "École" and "ECOLE" both become
// "ecole". The result is for matching, not for display.
std::string RedactionPlan::fold(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto& nfkc = normalizer(UNORM2_COMPOSE, "nfkc");
    // ICU has no data set named for NFD; it is the "nfc" data used in decompose mode.
    const auto& nfd = normalizer(UNORM2_DECOMPOSE, "nfc");
    const auto& nfc = normalizer(UNORM2_COMPOSE, "nfc");

    const auto source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString widened;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        // Compatibility mapping is limited to width forms, since applied to all text it would also
        // turn "²" into "2".
        if (hasWidthForm(c)) {
            widened.append(nfkc.normalize(icu::UnicodeString(c), status));
        } else {
            widened.append(c);
        }
        // Characters outside the basic plane take two UTF-16 units; stepping by one would land in
        // the middle of a pair.
        i += U16_LENGTH(c);
    }
    const auto decomposed = nfd.normalize(widened, status);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // Works because decomposition has already split letters from their accents. Doing this
        // before case folding also matters: "İ" loses its dot here, while folding it whole would
        // leave a combining dot behind.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        i += U16_LENGTH(c);
    }
    bare.foldCase();
    std::string out;
    nfc.normalize(bare, status).toUTF8String(out);
    // ICU calls do nothing once the status holds a failure, so this one test covers all the
    // normalizing above.
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return out;
}

std::vector<std::int64_t> RedactionPlan::pages() const {
    // The set both sorts and removes repeats: marks on pages 3, 1, 3 give 1, 3.
    std::set<std::int64_t> found;
    for (const auto& mark : marks) found.insert(mark.page);
    return {found.begin(), found.end()};
}

std::vector<RedactionPlan::Rect> RedactionPlan::boxes(std::int64_t page) const {
    std::vector<Rect> out;
    for (const auto& mark : marks)
        if (mark.page == page) out.push_back(mark.box);
    return out;
}

bool RedactionPlan::matches(std::string_view text) const {
    if (terms.empty()) return false;
    const auto folded = fold(text);
    // A plain substring search without word boundaries, so the term "art" also matches "Party".
    // The text is folded once, the terms on every call.
    return std::any_of(terms.begin(), terms.end(),
                       [&](const std::string& term) { return folded.find(fold(term)) != std::string::npos; });
}

std::map<std::string, std::string> RedactionPlan::cleanedInfo(
    const std::map<std::string, std::string>& info) const {
    std::map<std::string, std::string> out;
    // An entry that mentions a term is left out whole; the term is not cut from its value, and the
    // caller's map stays unchanged.
    for (const auto& [key, value] : info)
        if (containsNoTerm(value)) out.emplace(key, value);
    return out;
}

}  // namespace kestrin
