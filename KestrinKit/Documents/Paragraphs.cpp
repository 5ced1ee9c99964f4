/*
 * Rebuilds paragraphs from positioned text lines in a single pass. Blank lines are dropped first
 * and the median size of the rest sets the heading limit. Each line then either joins the open
 * paragraph or closes it and starts a new one. The input order is trusted as the reading order;
 * lines are not sorted by position.
 */
#include "KestrinKit/Documents/Paragraphs.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin::Paragraphs {
namespace {

constexpr double headingFactor = 1.3;
// The size tolerance is a fraction of the open paragraph's size; the indent limit below is in line
// heights.
constexpr double sizeTolerance = 0.15;
constexpr double indentLimit = 1.2;

// A character is lowercase when it is one scalar with the Lowercase property, or when it is
// cased (one Cased scalar, or changed by uppercasing) and lowercasing leaves it as it is; so a
// lowercase letter with combining marks counts, digits and punctuation do not.
bool isLowercase(std::string_view character) {
    const auto text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(character.data(), static_cast<int32_t>(character.size())));
    const bool single = text.countChar32() == 1;
    if (single && u_hasBinaryProperty(text.char32At(0), UCHAR_LOWERCASE)) return true;
    auto upper = text;
    upper.toUpper(icu::Locale::getRoot());
    const bool cased = (single && u_hasBinaryProperty(text.char32At(0), UCHAR_CASED)) || upper != text;
    auto lower = text;
    lower.toLower(icu::Locale::getRoot());
    return cased && lower == text;
}

// The paragraph being built. Its last line points into the caller's vector, which therefore must
// not change during reflow.
struct Open {
    std::string text;
    double size;  // of the first line
    const TextLine* last;
};

}  // namespace

std::vector<Paragraph> reflow(const std::vector<TextLine>& lines, const ParagraphSettings& settings) {
    std::vector<const TextLine*> kept;
    for (const auto& line : lines)
        if (!TextRules::trimSpaces(line.text).empty()) kept.push_back(&line);
    if (kept.empty()) return {};

    std::vector<double> sizes;
    sizes.reserve(kept.size());
    for (const auto* line : kept) sizes.push_back(line->size);
    // Not-a-number sizes sort last, so the comparison stays a strict weak order.
    std::sort(sizes.begin(), sizes.end(),
              [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
    // For an even count this takes the upper of the two middle sizes: 10 and 12 give 12 and a
    // limit of 15.6. If the middle entry is not a number, no comparison with the limit holds and
    // nothing becomes a heading.
    const double headingLimit = sizes[sizes.size() / 2] * headingFactor;

    std::vector<Paragraph> out;
    // Moves the text out, so the open paragraph has to be replaced or abandoned after this call.
    const auto close = [&](Open& open) {
        out.push_back({std::move(open.text), open.size, open.size >= headingLimit});
    };
    std::optional<Open> open;
    for (const auto* line : kept) {
        const auto text = TextRules::trimSpaces(line->text);
        if (open && !settings.keepLines) {
            const TextLine& previous = *open->last;
            double height = previous.top - previous.bottom;
            // Written as a negation so that a height that is not a number also becomes 1, along
            // with zero, negative and tiny ones.
            if (!(height >= 1)) height = 1;
            // The gap setting is a full line pitch, so one line height is taken off to get the
            // space between lines: 1.45 at height 10 allows 4.5 plus 0.5 of slack. Overlapping
            // lines give a negative space and count as near.
            const bool near = previous.bottom - line->top <= (settings.gap - 1) * height + 0.5;
            // Measured against the paragraph's first line, so small changes from line to line
            // cannot add up. The allowance is 1.8 at size 12, and never less than 1.
            const bool sameSize =
                std::abs(open->size - line->size) < std::max(sizeTolerance * open->size, 1.0);
            // Measured against the line just before; a line starting further left does not break
            // the paragraph, which lets a first-line indent work.
            const bool indented = line->left - previous.left > indentLimit * height;
            if (near && sameSize && !indented) {
                // The hyphen must be a whole character, not the last byte of a longer one, or
                // removing one byte would damage that character.
                const bool endsWithHyphen =
                    open->text.ends_with('-') &&
                    TextRules::lastCharacterStart(open->text) == open->text.size() - 1;
                // Only a lowercase start suggests a split word; before a capital or a digit the
                // hyphen stays and a space follows it.
                if (settings.joinHyphens && endsWithHyphen &&
                    isLowercase(text.substr(0, TextRules::firstCharacterLength(text)))) {
                    open->text.pop_back();
                } else {
                    open->text += ' ';
                }
                open->text += text;
                open->last = line;
                continue;
            }
        }
        if (open) close(*open);
        open = Open{std::string(text), line->size, line};
    }
    // At least one line was kept, so a paragraph is open here; without this call the last one
    // would be lost.
    close(*open);
    return out;
}

}  // namespace kestrin::Paragraphs
