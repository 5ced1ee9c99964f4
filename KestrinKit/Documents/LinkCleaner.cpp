/*
 * Finds the query of a link, splits it at "&" and rebuilds the link without the items whose names
 * are known trackers. query() yields views into the caller's link and nothing is decoded, so the
 * items kept are copied byte for byte. Removing and counting share query(), nameOf() and
 * isTracker(), which keeps their results in step.
 */
#include "KestrinKit/Documents/LinkCleaner.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kestrin::LinkCleaner {
namespace {

constexpr std::array<const char*, 26> trackerNames{
    "utm_source", "utm_medium",  "utm_campaign", "utm_term", "utm_content", "utm_id", "fbclid",
    "gclid",      "dclid",       "gbraid",       "wbraid",   "msclkid",     "yclid",  "twclid",
    "ttclid",     "igshid",      "li_fat_id",    "mc_cid",   "mc_eid",      "_hsenc", "_hsmi",
    "mkt_tok",    "oly_anon_id", "oly_enc_id",   "vero_id",  "srsltid",
};

// Plain ASCII is folded by hand and skips ICU. Other text is folded with the root locale, so the
// result does not change with the user's language.
std::string lowered(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(text);
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// The query of a link split into its items, as the bytes stand: the text after the first "?"
// up to the fragment's "#".
struct Query {
    std::size_t start = 0;  // first byte after "?"
    std::size_t end = 0;    // the "#" or the end of the link
    // Views into the link, valid only while its bytes are.
    std::vector<std::string_view> items;
};

std::optional<Query> query(std::string_view link) {
    // Whichever mark comes first decides: in "a#b?c" the "?" belongs to the fragment, so there is
    // no query.
    const auto mark = link.find_first_of("?#");
    if (mark == std::string_view::npos || link[mark] != '?') return std::nullopt;
    Query q;
    q.start = mark + 1;
    q.end = std::min(link.find('#', q.start), link.size());
    const auto text = link.substr(q.start, q.end - q.start);
    if (text.empty()) return std::nullopt;
    for (std::size_t from = 0;;) {
        const auto amp = text.find('&', from);
        // Empty items are kept as items: "a=1&&b=2" gives three, so the doubled "&" survives when
        // another item is dropped.
        q.items.push_back(
            text.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from));
        if (amp == std::string_view::npos) break;
        from = amp + 1;
    }
    return q;
}

std::string_view nameOf(std::string_view item) {
    // Without "=" find() gives npos and the whole item is the name.
    return item.substr(0, item.find('='));
}

}  // namespace

const std::unordered_set<std::string>& trackers() {
    static const std::unordered_set<std::string> set(trackerNames.begin(), trackerNames.end());
    return set;
}

bool isTracker(std::string_view name) {
    const auto lower = lowered(name);
    // The prefix test also catches campaign names that the list does not hold, such as
    // "UTM_Other".
    return lower.starts_with("utm_") || trackers().contains(lower);
}

std::string clean(std::string_view link) {
    const auto q = query(link);
    if (!q) return std::string(link);
    std::vector<std::string_view> kept;
    for (const auto item : q->items)
        if (!isTracker(nameOf(item))) kept.push_back(item);
    if (kept.size() == q->items.size()) return std::string(link);

    // With items left the copy includes the "?": "p?utm_id=1&x=2#top" becomes "p?", "x=2", "#top".
    // With none left it stops one byte earlier, so "p?utm_id=1#top" becomes "p#top".
    std::string out(link.substr(0, kept.empty() ? q->start - 1 : q->start));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '&';
        out += kept[i];
    }
    out += link.substr(q->end);
    return out;
}

std::size_t trackerCount(std::string_view link) {
    const auto q = query(link);
    if (!q) return 0;
    return static_cast<std::size_t>(std::count_if(
        q->items.begin(), q->items.end(), [](std::string_view item) { return isTracker(nameOf(item)); }));
}

}  // namespace kestrin::LinkCleaner
