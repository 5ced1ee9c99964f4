#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Installed/InstalledCopy.h"
#include "PorvalisCore/Releases/WhatsNew.h"

// What an app's detail page shows and how its keys move, computed from the card alone.
namespace porvalis::DetailRules {

// Which optional parts of the page show. The What's New block shows at most once: above "What
// it does" or below the screenshots, as its placement says.
struct Sections {
    // "Remove…" and "Show in Folder" follow the main control, for the copy the card's menu handles
    // (CardInput::handledCopy): the managed one, or the refused one.
    bool manage = false;
    bool whatsNewAbove = false;
    bool whatItDoes = false;
    bool shots = false;
    bool whatsNewBelow = false;
    friend bool operator==(const Sections&, const Sections&) = default;
};
Sections sections(const CardInput& card, const std::optional<WhatsNew>& whatsNew, std::int64_t imageCount);

// What the failure line's "Show in Folder" reveals: the installed copy when the Trash refused it,
// the item in the way when its name was taken; none for every other failure, and none for a copy the
// card refuses, which the page's own Remove… and Show in Folder handle.
std::optional<std::filesystem::path> failureReveal(const CardInput& card);

// The viewer's index after an arrow key (`delta` −1 or +1) among `count` images: it stops at the
// first and the last. With no image it stays where it is, so no wrapped index is ever stored.
// None while no viewer is open (`shot` none): the key is not the page's.
std::optional<std::int64_t> step(std::optional<std::int64_t> shot, std::int64_t delta, std::int64_t count);

// How many of `count` points each column of "What it does" holds at `width` points: two columns
// of at least 280 with a gap of 24 when they fit, the odd point in the first, else one.
std::vector<std::int64_t> pointColumns(std::int64_t count, double width);

// The pixel size of a fact's value that is `oneLine` wide on one line at `full`: `full` while it
// fits `width`, else shrunk in proportion to fit, but never below 0.85 of `full` (the value then
// wraps).
double factPixelSize(double full, double oneLine, double width);

// The copies of the app other than the installed one, in the list's order.
std::vector<InstalledCopy> otherCopies(const std::vector<InstalledCopy>& copies,
                                       const std::optional<InstalledCopy>& installed);

}  // namespace porvalis::DetailRules
