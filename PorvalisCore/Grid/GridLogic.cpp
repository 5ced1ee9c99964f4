/*
 * Answers the main window's questions about its cards and grid from the arguments alone, keeping
 * nothing between calls. One test, shows, decides both which cards a filter lists and which the
 * header counts, so list and numbers agree; update numbers come from updateCount instead. On the
 * grid side, columns turns a width into a column count that tileWidth, rowCount, rowSpan and move
 * then take, each lifting a count below 1 to 1. Typed text is matched against names through ICU
 * after both went through the same folding.
 */
#include "PorvalisCore/Grid/GridLogic.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "KestrinKit/Text/Formatting.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis::GridLogic {

namespace {

// Lower-cased in the root locale and decomposed, so that canonically equal texts compare equal
// unit by unit.
icu::UnicodeString folded(std::string_view text, const icu::Normalizer2& nfd) {
    auto lowered =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    lowered.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    auto decomposed = nfd.normalize(lowered, status);
    // When normalizing fails the text is still lower-cased, so matching goes on and only
    // differently composed accents may miss each other.
    return U_SUCCESS(status) ? decomposed : lowered;
}

}  // namespace

std::string_view raw(Filter filter) {
    switch (filter) {
        case Filter::all:
            return "all";
        case Filter::installed:
            return "installed";
        case Filter::updates:
            break;
    }
    return "updates";
}

// Compares with raw for each choice, so the spellings live in one place; case counts, and "All"
// gives none.
std::optional<Filter> filterFromRaw(std::string_view text) {
    for (const auto filter : allFilters)
        if (raw(filter) == text) return filter;
    return std::nullopt;
}

bool shows(const CardInput& card, Filter filter) {
    switch (filter) {
        case Filter::all:
            return !card.isHub;
        case Filter::installed:
            return card.installed && !card.isHub;
        case Filter::updates:
            break;
    }
    // An update under way shows whatever its copy does; one on offer only while the card offers it.
    return card.installed && card.update && !card.openOnly && (card.update->inProgress() || card.hasUpdate());
}

std::vector<CardInput> cards(std::span<const CardInput> cards, Filter filter) {
    std::vector<CardInput> kept;
    for (const auto& card : cards) {
        if (shows(card, filter)) kept.push_back(card);
    }
    return kept;
}

// Asks hasUpdate alone, so an update under way that is no longer offered is listed by the Updates
// filter but not counted here.
std::int64_t updateCount(std::span<const CardInput> cards) {
    return std::ranges::count_if(cards, &CardInput::hasUpdate);
}

std::vector<CardInput> retryable(std::span<const CardInput> cards) {
    std::vector<CardInput> kept;
    for (const auto& card : cards) {
        if ((card.job && card.job->isBusy()) || card.removing || card.isUpdating() || card.installed)
            continue;
        // The bottom bar dereferences the failure of each card returned, so a card without one
        // must not get through.
        if (!card.failure || !card.failure->installFailure()) continue;
        // Only the retry flag is read, so no support address is needed.
        if (card.failure->texts(card, "").retry) kept.push_back(card);
    }
    return kept;
}

std::string header(std::span<const CardInput> cards) {
    const auto counted = [&](Filter filter) {
        return std::ranges::count_if(cards, [filter](const CardInput& card) { return shows(card, filter); });
    };
    return Copy::Porvalis::header(counted(Filter::all), counted(Filter::installed));
}

std::string filterTitle(Filter filter, std::span<const CardInput> cards) {
    switch (filter) {
        case Filter::all:
            return Copy::Porvalis::filterAll();
        case Filter::installed:
            return Copy::Porvalis::filterInstalled();
        case Filter::updates:
            break;
    }
    return Copy::Porvalis::filterUpdates(updateCount(cards));
}

// The first state that applies wins: a running check hides an earlier failure, and a failure hides
// updates already known.
std::string menuBarLine(std::span<const CardInput> cards, bool checking, bool checkFailed, bool checkSlow) {
    if (checking) return Copy::Porvalis::emptyUpdatesChecking();
    if (checkFailed) return checkSlow ? Copy::Porvalis::barCheckSlow() : Copy::Porvalis::barCheckFailed();
    if (const auto count = updateCount(cards); count > 0) return Copy::Porvalis::menubarUpdatesReady(count);
    // The parameter hides the function of the same name, hence the qualifier. The filter skips the
    // hub's card, so the hub alone does not count as an installed app.
    if (!GridLogic::cards(cards, Filter::installed).empty()) return Copy::Porvalis::menubarUpToDate();
    // The header's text for nothing installed.
    return Copy::Porvalis::header(0, 0);
}

std::array<Fact, 4> facts(const CardInput& card) {
    const auto& row = card.row;
    return {{
        {Copy::Porvalis::factVersion(), card.installed ? card.installed->version : row.version},
        {Copy::Porvalis::factSize(),
         row.download ? kestrin::Formatting::bytes(row.download->bytes) : Copy::Porvalis::factNotPublished()},
        {Copy::Porvalis::factNeeds(), Copy::Porvalis::factMacOS(row.minimumMajor())},
        {Copy::Porvalis::factRuns(),
         row.menuBar ? Copy::Porvalis::factMenuBar() : Copy::Porvalis::factWindow()},
    }};
}

// n tiles need n * 272 + (n - 1) * 16 points, so adding one gap to the usable width lets it be
// divided by 288. A width of 896 gives 864 / 288 = 3 columns; 895 gives 2.
std::int64_t columns(double width) {
    const double fit = (width - 2 * sidePadding + gap) / (minimumTileWidth + gap);
    // NaN, infinite and huge widths must not reach the integer conversion.
    if (!(fit >= 2)) return 1;
    // As a double the limit rounds up to 2^63, itself one too many for the integer, so equality
    // must be caught as well.
    if (fit >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(fit);
}

double tileWidth(double width, std::int64_t columns) {
    const auto c = static_cast<double>(std::max<std::int64_t>(columns, 1));
    return std::max(0.0, (width - 2 * sidePadding - gap * (c - 1)) / c);
}

// Rounds up without adding to count, which could overflow near the limit: 7 cards in 3 columns
// give 6 / 3 + 1 = 3 rows.
std::int64_t rowCount(std::int64_t count, std::int64_t columns) {
    const std::int64_t c = std::max<std::int64_t>(columns, 1);
    return count > 0 ? (count - 1) / c + 1 : 0;
}

std::pair<std::int64_t, std::int64_t> rowSpan(std::int64_t row, std::int64_t columns, std::int64_t count) {
    const std::int64_t c = std::max<std::int64_t>(columns, 1);
    if (row < 0 || row >= rowCount(count, c)) return {count, count};
    // The row check above keeps this product below count, so it cannot overflow. Row 2 of 7 cards
    // in 3 columns starts at 6 and ends at 7.
    const std::int64_t first = row * c;
    return {first, first + std::min(c, count - first)};
}

std::optional<std::int64_t> move(std::optional<std::int64_t> current, Arrow arrow, std::int64_t columns,
                                 std::int64_t count) {
    if (count < 1) return std::nullopt;
    if (!current) return 0;
    const std::int64_t c = columns > 1 ? columns : 1;
    // Left and right step through the cards in reading order, so right from the end of a row
    // enters the next. With 7 cards in 3 columns, down from 5 would reach 8, and the selection
    // stays at 5.
    const std::int64_t step = arrow == Arrow::left    ? -1
                              : arrow == Arrow::right ? 1
                              : arrow == Arrow::up    ? -c
                                                      : c;
    std::int64_t target = 0;
    // A step past the end of the number range is past the edge too.
    if (__builtin_add_overflow(*current, step, &target)) return current;
    return target >= 0 && target < count ? target : current;
}

std::optional<std::int64_t> typeAhead(std::string_view typed, std::span<const std::string> names) {
    if (typed.empty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfd = icu::Normalizer2::getNFDInstance(status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // One check covers both ICU calls, since the second does nothing once status holds a failure.
    if (U_FAILURE(status)) return std::nullopt;

    const auto prefix = folded(typed, *nfd);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto name = folded(names[index], *nfd);
        if (!name.startsWith(prefix)) continue;
        // The prefix must end between whole characters: "e" does not begin "é" written as e and
        // a combining accent.
        characters->setText(name);
        // The offset is in UTF-16 units of the folded name, the text the iterator was just given.
        // A failed boundary only skips this name; later ones are still tried.
        if (characters->isBoundary(prefix.length())) return static_cast<std::int64_t>(index);
    }
    return std::nullopt;
}

}  // namespace porvalis::GridLogic
