#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Grid/BarButton.h"
#include "PorvalisCore/Grid/Recent.h"

// The pure rules of the main window around the cards: filters, counts, the header and bottom bar,
// the detail page's facts, the grid's metrics, columns, rows and keyboard movement. Every list result keeps
// the order of its input.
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
// with a copy and an update under way or offered (CardInput::hasUpdate), not open-only (the hub's
// card included).
bool shows(const CardInput& card, Filter filter);
// The cards that `filter` shows.
std::vector<CardInput> cards(std::span<const CardInput> cards, Filter filter);
// Cards that offer an update (CardInput::hasUpdate): the badge, the Updates filter, the tray line and
// Update All count these alone.
std::int64_t updateCount(std::span<const CardInput> cards);
// Not-installed cards with nothing under way whose failed install may be tried again.
std::vector<CardInput> retryable(std::span<const CardInput> cards);

// Counts what the filters All and Installed show: the apps of the box, not the hub's own card.
std::string header(std::span<const CardInput> cards);
std::string filterTitle(Filter filter, std::span<const CardInput> cards);
// The menu-bar panel's status line; `checkSlow`: the check failed only as the servers answered too
// slowly.
std::string menuBarLine(std::span<const CardInput> cards, bool checking, bool checkFailed,
                        bool checkSlow = false);

struct Fact {
    std::string label;
    std::string value;
    friend bool operator==(const Fact&, const Fact&) = default;
};
// Version, size, the system needed, and how the app runs, for the detail page.
std::array<Fact, 4> facts(const CardInput& card);

// The grid's metrics in points: tiles at least `minimumTileWidth` wide in rows at least
// `minimumTileHeight` tall, `gap` apart across and down, `sidePadding` from either side.
inline constexpr double sidePadding = 24;
inline constexpr double gap = 16;
inline constexpr double minimumTileWidth = 272;
inline constexpr double minimumTileHeight = 148;

// The grid's column count for its available width in points, side padding included; at least 1.
std::int64_t columns(double width);
// The width of each of `columns` tiles (at least 1) across that width; never negative.
double tileWidth(double width, std::int64_t columns);
// How many rows `count` cards take in `columns` (at least 1).
std::int64_t rowCount(std::int64_t count, std::int64_t columns);
// The cards of row `row` as positions [first, end) among `count` cards in `columns` (at least 1);
// empty for a row past the last.
std::pair<std::int64_t, std::int64_t> rowSpan(std::int64_t row, std::int64_t columns, std::int64_t count);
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
// every button but stopAll; `checkFailed` says the last update check failed and none runs, and
// `checkSlow` that it failed only as the servers answered too slowly. A batch that every job left
// cancelled is not summed up.
Bar bar(std::span<const CardInput> cards, std::span<const std::string> batch,
        const std::optional<Recent>& lastAction, bool installsToHome, bool hideButton, bool checkFailed,
        bool checkSlow = false);

}  // namespace porvalis::GridLogic
