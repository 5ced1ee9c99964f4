/*
 * Picks the notice for a grid without cards by testing the filter, a running check and a failed
 * check in that order, and returning at the first that applies. It reads no clock itself, since
 * the caller passes in the present time.
 */
#include "Porvalis/Banners/EmptyFilterNotice.h"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <memory>

#include "KestrinKit/Text/Formatting.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;

std::string shortTime(std::chrono::system_clock::time_point at) {
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, kestrin::Formatting::locale()));
    // ICU hands back null when it cannot make a format; the time is then an empty string and the
    // notice still appears.
    if (!format) return {};
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch());
    icu::UnicodeString text;
    // ICU's UDate is a count of milliseconds since 1970 held in a double, hence the cast above.
    format->format(static_cast<UDate>(millis.count()), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

EmptyFilterNotice EmptyFilterNotice::make(GridLogic::Filter filter, bool checking, bool failed,
                                          std::optional<std::chrono::system_clock::time_point> checkedAt,
                                          std::chrono::system_clock::time_point now, bool slow) {
    // Tested first, so a running or failed check never shows under another filter.
    if (filter != GridLogic::Filter::updates) {
        return {"square.grid.2x2", Hub::emptyInstalledTitle(), Hub::emptyInstalledDetail(), Action::showAll};
    }
    if (checking) {
        return {"arrow.triangle.2.circlepath", Hub::emptyUpdatesChecking(), Hub::emptyUpdatesCheckingLine(),
                Action::none};
    }
    if (failed) {
        // The slow flag changes only the line, and counts only after a failure.
        return {"wifi.slash", Hub::emptyUpdatesFailed(),
                slow ? Hub::emptyUpdatesSlow() : Hub::emptyUpdatesOffline(), Action::checkAgain};
    }
    return {"checkmark", Hub::emptyUpdatesTitle(),
            Hub::emptyUpdatesChecked(shortTime(checkedAt.value_or(now))), Action::checkAgain};
}

std::string EmptyFilterNotice::actionTitle(Action action) {
    switch (action) {
        case Action::showAll:
            return Hub::buttonShowAll();
        case Action::checkAgain:
            return Hub::buttonCheckAgain();
        case Action::none:
            break;
    }
    return {};
}

}  // namespace porvalis
