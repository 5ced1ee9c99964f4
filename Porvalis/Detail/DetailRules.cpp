/*
 * Decides what the detail page shows and how its numbers come out, as free functions without state
 * or Qt. DetailSource calls them with the card and the view's measurements and passes the results
 * on to QML.
 */
#include "Porvalis/Detail/DetailRules.h"

#include <algorithm>

namespace porvalis::DetailRules {

namespace {
constexpr double columnWidth = 280;
constexpr double columnGap = 24;
constexpr double smallestFactShare = 0.85;
}  // namespace

Sections sections(const CardInput& card, const std::optional<WhatsNew>& whatsNew, std::int64_t imageCount) {
    // False also when there is no block, so the `whatsNewBelow` test must ask for the block again.
    const bool above = whatsNew && whatsNew->placement == WhatsNew::Placement::aboveWhatItDoes;
    return {
        .manage = card.handledCopy().has_value(),
        .whatsNewAbove = above,
        .whatItDoes = !card.row.points.empty(),
        .shots = imageCount > 0,
        .whatsNewBelow = whatsNew && !above,
    };
}

std::optional<std::filesystem::path> failureReveal(const CardInput& card) {
    if (!card.failure) return std::nullopt;
    if (const auto* removal = std::get_if<Failure::Remove>(&card.failure->value)) {
        // A copy is offered only if it is installed and answers; other removal failures have
        // nothing to reveal.
        if (removal->failure.value == Remover::Failure::Case::trashRefused && card.installed &&
            card.installed->answers) {
            return card.installed->url;
        }
        return std::nullopt;
    }
    if (const auto* install = card.failure->installFailure()) {
        if (const auto* taken = std::get_if<InstallFailure::NameTaken>(&install->value())) return taken->url;
    }
    return std::nullopt;
}

// With 3 images, +1 from index 2 gives min(3, 2) = 2, and -1 from 0 gives max(-1, 0) = 0. The test
// for no images must precede the last line, where count - 1 would be -1.
std::optional<std::int64_t> step(std::optional<std::int64_t> shot, std::int64_t delta, std::int64_t count) {
    if (!shot) return std::nullopt;
    if (delta < 0) return std::max<std::int64_t>(*shot - 1, 0);
    if (count <= 0) return shot;
    return std::min(*shot + 1, count - 1);
}

std::vector<std::int64_t> pointColumns(std::int64_t count, double width) {
    // Two columns need 2 * 280 + 24 = 584. From there on, 5 points split into 3 and 2, and a
    // single point into 1 and 0.
    if (width < 2 * columnWidth + columnGap) return {count};
    const auto first = (count + 1) / 2;
    return {first, count - first};
}

double factPixelSize(double full, double oneLine, double width) {
    if (oneLine <= width) return full;
    return std::max(full * smallestFactShare, full * width / oneLine);
}

std::vector<InstalledCopy> otherCopies(const std::vector<InstalledCopy>& copies,
                                       const std::optional<InstalledCopy>& installed) {
    std::vector<InstalledCopy> others;
    for (const auto& copy : copies) {
        // Copies are told apart by path alone; with nothing installed, the whole list counts as
        // others.
        if (!installed || copy.url != installed->url) others.push_back(copy);
    }
    return others;
}

}  // namespace porvalis::DetailRules
