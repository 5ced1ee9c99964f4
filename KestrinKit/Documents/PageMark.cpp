/*
 * Compares page marks and builds the two ready-made kinds. Comparing a mark compares its content
 * first, which goes case by case through the variant; text fields use canonical equivalence,
 * everything else exact equality.
 */
#include "KestrinKit/Documents/PageMark.h"

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {

bool operator==(const PageMark::Content& a, const PageMark::Content& b) {
    // Must come first: std::get below throws when the two contents hold different cases.
    if (a.value.index() != b.value.index()) return false;
    return std::visit(
        [&b](const auto& x) {
            using Case = std::decay_t<decltype(x)>;
            const auto& y = std::get<Case>(b.value);
            if constexpr (std::is_same_v<Case, PageMark::Content::Text>) {
                return TextRules::canonicallyEqual(x.text, y.text);
            } else if constexpr (std::is_same_v<Case, PageMark::Content::Bates>) {
                return x.digits == y.digits && x.start == y.start &&
                       TextRules::canonicallyEqual(x.prefix, y.prefix) &&
                       TextRules::canonicallyEqual(x.suffix, y.suffix);
            } else if constexpr (std::is_same_v<Case, PageMark::Content::LineNumbers>) {
                return x.every == y.every && x.restartEachPage == y.restartEachPage;
            } else {
                // Picture is the remaining branch, so a new case needs its own branch above.
                return x.bytes == y.bytes && x.scale == y.scale;
            }
        },
        a.value);
}

PageMark::PageMark(Content content, Role role, Slot slot)
    : content(std::move(content)), role(role), slot(slot) {}

PageMark PageMark::pageNumber(std::string text, Slot slot) {
    return PageMark(Content::text(std::move(text)), Role::pageNumber, slot);
}

// Sets only what differs from the field defaults; the margin stays 36 and the pages text stays
// empty, which means every page.
PageMark PageMark::watermark(std::string text) {
    PageMark mark(Content::text(std::move(text)), Role::watermark, Slot::middle);
    mark.size = 72;
    mark.color = 0x8A1C1C;
    mark.opacity = 0.18;
    mark.angle = 45;
    mark.behind = true;
    return mark;
}

bool operator==(const PageMark& a, const PageMark& b) {
    // Numbers compare exactly, without a tolerance. A field added to the mark has to be added here
    // too.
    return a.content == b.content && a.role == b.role && a.slot == b.slot && a.size == b.size &&
           a.color == b.color && a.opacity == b.opacity && a.angle == b.angle && a.behind == b.behind &&
           a.margin == b.margin && TextRules::canonicallyEqual(a.pages, b.pages);
}

}  // namespace kestrin
