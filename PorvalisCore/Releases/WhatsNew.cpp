/*
 * Builds the data of a "What's New" block from a catalog row and the state of the installed copy.
 * make first settles which version the card shows, then turns the row's releases into history
 * entries and copies the card out of them, so both carry the same notes and age. Versions are
 * matched as exact text but ranked by isHigher, number by number. The hub functions stand apart
 * and look up one release's notes or their first sentence.
 */
#include "PorvalisCore/Releases/WhatsNew.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "PorvalisCore/Releases/Age.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

// Splits at the dots. An empty piece takes no position, so "1..2" gives 1, 2; a piece that is not
// wholly a number, or is too large, gives 0, so "2.0b1.4" gives 2, 0, 4.
std::vector<std::int64_t> versionNumbers(std::string_view version) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= version.size()) {
        const auto end = std::min(version.find('.', start), version.size());
        auto piece = version.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        // std::from_chars refuses a leading plus, so it is removed; "+-3" keeps its plus and
        // therefore counts as 0, not as -3.
        if (piece.starts_with('+') && piece.size() > 1 && piece[1] != '-') piece.remove_prefix(1);
        std::int64_t value = 0;
        const auto [stop, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        numbers.push_back(error == std::errc() && stop == piece.data() + piece.size() ? value : 0);
    }
    return numbers;
}

// The root locale keeps the result independent of the user's language; Turkish rules, for one,
// would turn "I" into a dotless i.
std::string lowercased(const std::string& text) {
    auto unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toLower(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

// The pointer leads into `hub` and is valid only while that hub lives and its releases stay
// unchanged.
const PorvalisCatalog::Release* hubRelease(const std::optional<PorvalisCatalog::Hub>& hub,
                                           std::string_view version) {
    if (!hub) return nullptr;
    const auto found =
        std::find_if(hub->releases.begin(), hub->releases.end(),
                     [&](const PorvalisCatalog::Release& release) { return release.version == version; });
    return found == hub->releases.end() ? nullptr : &*found;
}

}  // namespace

std::optional<WhatsNew> WhatsNew::make(const PorvalisCatalog::Row& row, bool installed,
                                       const std::optional<std::string>& installedVersion,
                                       const std::optional<UpdateStatus>& update,
                                       std::chrono::system_clock::time_point now,
                                       const icu::Calendar& calendar) {
    if (!row.download && !installed) return std::nullopt;
    if (row.releases.empty()) return std::nullopt;

    const auto* available = update ? std::get_if<UpdateStatus::Available>(&update->value) : nullptr;
    const auto pending = available ? std::optional(available->version) : std::nullopt;
    const auto& newest = row.releases.front().version;
    std::string cardVersion;
    if (pending) {
        cardVersion = *pending;
    } else if (installed) {
        // A copy newer than every listed release, say 1.5 when the newest is 1.4, has no entry of
        // its own, so the card falls back to 1.4.
        if (isHigher(installedVersion.value_or(""), newest)) {
            cardVersion = newest;
        } else {
            cardVersion = installedVersion.value_or(row.version);
        }
    } else {
        cardVersion = row.version;
    }
    const auto listed = [&](const PorvalisCatalog::Release& release) {
        return release.version == cardVersion;
    };
    // From here on the card's version is known to be in the row, which is why the search for the
    // card below can be dereferenced without a check.
    if (std::none_of(row.releases.begin(), row.releases.end(), listed)) return std::nullopt;

    WhatsNew block;
    for (const auto& release : row.releases) {
        Entry entry;
        entry.version = release.version;
        // Pending is tested first, so a release that is both pending and installed is marked ready
        // to install.
        if (pending && release.version == *pending) {
            entry.chip = Chip::readyToInstall;
            entry.showsUpdate = true;
        } else if (installedVersion && release.version == *installedVersion) {
            entry.chip = Chip::installed;
        }
        entry.age = Age::text(release.date, now, calendar);
        entry.notes = release.notes;
        entry.spoken = Copy::Porvalis::cardVersion(release.version);
        if (entry.chip) entry.spoken += ", " + lowercased(label(*entry.chip));
        entry.spoken += ", " + Age::longDate(release.date, calendar);
        block.history.push_back(std::move(entry));
    }

    block.card = *std::find_if(block.history.begin(), block.history.end(),
                               [&](const Entry& entry) { return entry.version == cardVersion; });
    // Changes the card's copy only: the history entry keeps its update flag and its installed
    // chip. A ready-to-install chip stays on the card too.
    block.card.showsUpdate = false;
    if (block.card.chip == Chip::installed) block.card.chip.reset();

    // With 1.2 installed and 1.4 pending, the foot names 1.2. With 1.5 installed and 1.4 the
    // newest, the card shows 1.4 but the foot stays empty, as the user's copy is not behind.
    if (installedVersion && *installedVersion != cardVersion && !isHigher(*installedVersion, newest)) {
        block.foot = Copy::WhatsNew::youHave(*installedVersion);
    }
    block.olderOnWebsite = row.olderReleases;
    block.placement = installed ? Placement::aboveWhatItDoes : Placement::belowScreenshots;
    return block;
}

std::string WhatsNew::label(Chip chip) {
    return chip == Chip::readyToInstall ? Copy::WhatsNew::ready() : Copy::WhatsNew::installed();
}

// None means that no such release exists; a release without notes gives an empty list.
std::optional<std::vector<std::string>> WhatsNew::hubNotes(const std::optional<PorvalisCatalog::Hub>& hub,
                                                           std::string_view version) {
    const auto* release = hubRelease(hub, version);
    if (!release) return std::nullopt;
    return release->notes;
}

std::optional<std::string> WhatsNew::hubHeadline(const std::optional<PorvalisCatalog::Hub>& hub,
                                                 std::string_view version) {
    const auto* release = hubRelease(hub, version);
    if (!release || release->notes.empty()) return std::nullopt;
    const auto& note = release->notes.front();

    UErrorCode status = U_ZERO_ERROR;
    // Compiled once and shared by later calls; each call makes its own matcher, which holds the
    // search position and refers to `text`, so `text` must outlive it.
    static const std::unique_ptr<icu::RegexPattern> sentenceEnd(
        icu::RegexPattern::compile(icu::UnicodeString(u"[.?](\\s|$)"), 0, status));
    const auto text = icu::UnicodeString::fromUTF8(note);
    std::unique_ptr<icu::RegexMatcher> matcher(sentenceEnd->matcher(text, status));
    if (U_FAILURE(status) || !matcher->find()) return note;
    std::string headline;
    // The position counts UTF-16 units, so the cut is made in `text` and not in the UTF-8 note;
    // the plus one keeps the punctuation mark. "Version 1.2 is out. Enjoy" gives "Version 1.2 is
    // out.", since the dot in 1.2 has no white space after it.
    text.tempSubString(0, matcher->start(status) + 1).toUTF8String(headline);
    return headline;
}

// Strictly higher: "1.10" is above "1.9", while "1.2" and "1.2.0" are equal and give false either
// way round.
bool WhatsNew::isHigher(std::string_view version, std::string_view than) {
    const auto a = versionNumbers(version);
    const auto b = versionNumbers(than);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto x = i < a.size() ? a[i] : 0;
        const auto y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

}  // namespace porvalis
