#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Grid/BarButton.h"
#include "PorvalisCore/Grid/Recent.h"

// The pure rules of the main window around the cards: filters, counts, the header and bottom bar,
// the detail page's facts, the grid's columns and keyboard movement. Every list result keeps the
// order of its input.
namespace porvalis::GridLogic {

// The filter choice of the main window.
enum class Filter { all, installed, updates };
// The picker's choices, in order.
inline constexpr std::array<Filter, 3> allFilters{Filter::all, Filter::installed, Filter::updates};
std::string_view raw(Filter filter);
// Exactly "all", "installed" or "updates".
std::optional<Filter> filterFromRaw(std::string_view raw);

// An arrow key pressed in the grid.
enum class Arrow { left, right, up, down };

// all: every card but the hub's; installed: those with a copy, but not the hub's; updates: those
// with a copy and an update of any kind, not open-only (the hub's card included).
bool shows(const CardInput& card, Filter filter);
// The cards that `filter` shows.
std::vector<CardInput> cards(std::span<const CardInput> cards, Filter filter);
// Cards, not open-only, with an available update.
std::int64_t updateCount(std::span<const CardInput> cards);
// Not-installed cards with nothing under way whose failed install may be tried again.
std::vector<CardInput> retryable(std::span<const CardInput> cards);

std::string header(std::span<const CardInput> cards);
std::string filterTitle(Filter filter, std::span<const CardInput> cards);
// The menu-bar panel's status line.
std::string menuBarLine(std::span<const CardInput> cards, bool checking, bool checkFailed);

struct Fact {
    std::string label;
    std::string value;
    friend bool operator==(const Fact&, const Fact&) = default;
};
// Version, size, the system needed, and how the app runs, for the detail page.
std::array<Fact, 4> facts(const CardInput& card);

// The grid's column count for its available width in points; at least 1.
std::int64_t columns(double width);
// The selection after an arrow key; it stops at the edges. None when there are no cards.
std::optional<std::int64_t> move(std::optional<std::int64_t> current, Arrow arrow, std::int64_t columns,
                                 std::int64_t count);
// The first name that begins with the typed text, ignoring case; none for empty text.
std::optional<std::int64_t> typeAhead(std::string_view typed, std::span<const std::string> names);

struct Bar {
    std::string line;
    std::optional<BarButton> button;
    friend bool operator==(const Bar&, const Bar&) = default;
};
// The bottom bar. Only the count of `batch`, the installs under way, is read. `hideButton` drops
// every button but stopAll; `checkFailed` says the last update check failed and none runs.
Bar bar(std::span<const CardInput> cards, std::span<const std::string> batch,
        const std::optional<Recent>& recent, bool installsToHome, bool hideButton, bool checkFailed);

}  // namespace porvalis::GridLogic
