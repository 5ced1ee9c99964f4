#include "Platform/Url/ReadableUrl.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace {

struct IdnaCloser {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// UTS #46 processing is immutable once opened, so threads may share the one instance.
const UIDNA* idna() {
    static const std::unique_ptr<UIDNA, IdnaCloser> shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UIDNA, IdnaCloser> opened(uidna_openUTS46(
            UIDNA_NONTRANSITIONAL_TO_UNICODE | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status));
        if (U_FAILURE(status)) opened.reset();
        return opened;
    }();
    return shared.get();
}

struct SpoofCloser {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// Browsers' rule for showing a host label in Unicode, made stricter: one script (Han with the
// Japanese or Korean scripts counts as one), only characters Unicode recommends for identifiers
// (UTS #39: no Latin small capitals, no symbols, no historic scripts), no invisible characters, no
// digits of two systems. Checking one identifier is thread-safe once configured.
const USpoofChecker* spoofChecker() {
    static const std::unique_ptr<USpoofChecker, SpoofCloser> shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCloser> opened(uspoof_open(&status));
        if (U_FAILURE(status)) return std::unique_ptr<USpoofChecker, SpoofCloser>();
        uspoof_setChecks(
            opened.get(),
            USPOOF_RESTRICTION_LEVEL | USPOOF_CHAR_LIMIT | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS, &status);
        uspoof_setRestrictionLevel(opened.get(), USPOOF_SINGLE_SCRIPT_RESTRICTIVE);
        if (U_SUCCESS(status))
            uspoof_setAllowedChars(opened.get(), uspoof_getRecommendedSet(&status), &status);
        if (U_FAILURE(status)) opened.reset();
        return opened;
    }();
    return shared.get();
}

// The characters a person reads as `text` (Unicode's confusable skeleton); none when it cannot be
// computed.
std::optional<std::string> skeleton(std::string_view text) {
    if (!spoofChecker()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const auto length = uspoof_getSkeletonUTF8(spoofChecker(), 0, text.data(),
                                               static_cast<int32_t>(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUTF8(spoofChecker(), 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                           length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code points of `text`, UTF-8; none when it is not UTF-8.
std::optional<std::vector<UChar32>> codePoints(std::string_view text) {
    std::vector<UChar32> out;
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
        if (c < 0) return std::nullopt;
        out.push_back(c);
    }
    return out;
}

// `c` in UTF-8; empty when it is no character.
std::string utf8Of(UChar32 c) {
    std::array<char, U8_MAX_LENGTH> utf8{};
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(utf8.data()), length, U8_MAX_LENGTH, c, failed);
    return failed ? std::string() : std::string(utf8.data(), static_cast<std::size_t>(length));
}

// The letters Unicode recommends for identifiers that read as a delimiter or a dot where neither their
// NFKC form nor Unicode's confusables say so. No rule of Unicode's data ties them to one, so they are
// named here: the visargas that read as ":" (the Bengali one, which is the confusable skeleton of the
// Gurmukhi, Telugu, Kannada, Malayalam, Sinhala and Myanmar ones, and the Oriya, Tibetan, Khmer and
// Grantha ones; those of other scripts are outside the recommended set), the Tamil visarga drawn as
// three dots ("∴"), the lone raised dots (the Devanagari high spacing dot and the Malayalam dot reph,
// which Unicode's confusables take for the spacing dot above "˙"), the Arabic baseline round dot, a "."
// on the line, and the Han character 井, an ordinary word drawn as "#".
constexpr std::array<UChar32, 10> missedDelimiters{0x0983, 0x0B03, 0x0F7F, 0x17C7, 0x11303,
                                                   0x0B83, 0x0971, 0x0D4E, 0x0887, 0x4E95};

// Whether `text` holds what ends or splits a part of a link or a host, or what reads as one: any ASCII
// punctuation (so the backslash too, which browsers read as "/", and which "丶" reads as), but the
// apostrophe, which splits nothing and which ordinary letters read as (the Hebrew yod, the Ukrainian
// "ґ"), or one of the letters above.
bool holdsDelimiter(std::string_view text) {
    const auto points = codePoints(text);
    return !points || std::ranges::any_of(*points, [](UChar32 c) {
        return (c > ' ' && c < 0x7F && !u_isalnum(c) && c != '\'') ||
               std::ranges::find(missedDelimiters, c) != missedDelimiters.end();
    });
}

// The compatibility form of `text` (NFKC: the halfwidth "ﾉ" is "ノ", "⒈" is "1."); none when it
// cannot be computed.
std::optional<std::string> compatible(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto normal = nfkc->normalize(
        icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())}), status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    return normal.toUTF8String(out);
}

// Whether `c` reads as a delimiter ("/", "\\", "?", "#", "@", ":", "."): as itself, its compatibility
// form, or the confusable skeleton of either, or as one of the few those miss. A form that cannot be
// computed counts as one.
bool readsAsDelimiter(UChar32 c) {
    const auto itself = utf8Of(c);
    if (itself.empty()) return true;
    const auto nfkc = compatible(itself);
    if (!nfkc) return true;
    for (const auto& form : {std::optional(itself), nfkc, skeleton(itself), skeleton(*nfkc)}) {
        if (!form || holdsDelimiter(*form)) return true;
    }
    return false;
}

// The scripts `c` is written in (its script extensions: Common for the characters every script shares,
// Inherited for a mark that takes its letter's script); none when they cannot be read.
std::vector<UScriptCode> scriptExtensions(UChar32 c) {
    std::array<UScriptCode, 32> scripts{};
    UErrorCode status = U_ZERO_ERROR;
    const auto count =
        uscript_getScriptExtensions(c, scripts.data(), static_cast<int32_t>(scripts.size()), &status);
    if (U_FAILURE(status)) return {};
    return {scripts.begin(), scripts.begin() + count};
}

// Whether `c` is written in some script: its script extensions name one besides Common, the
// characters every script shares (among the letters Unicode recommends, the modifier letters drawn
// like punctuation: "ꜘ" reads as "/", "ꜝ" as "!", "ʼ" as "'"). A combining mark counts (Inherited):
// it is drawn on the letter before it.
bool ofAScript(UChar32 c) {
    return std::ranges::any_of(scriptExtensions(c),
                               [](UScriptCode script) { return script != USCRIPT_COMMON; });
}

// Whether `c`, outside ASCII, shows as itself in a link: a character Unicode recommends for
// identifiers (UTS #39's allowed set, which ICU's spoof checker holds: letters, digits and marks of
// the scripts in common use, so no punctuation, symbol, invisible character, compatibility form or
// character of a historic or limited-use script: not the glottal stops or the Canadian syllabics
// that read as "?" or "/", nor the visargas of those scripts, which read as ":"), written in some
// script, not drawn through the character before it (the overlays: the solidus overlays read as "/"),
// and read as no delimiter (katakana "ノ" as "/", "丶" as "\\", the visargas as ":"). Unicode's confusables
// miss many characters that read as a delimiter or as nothing; its identifier set is the list it keeps of
// those that read as themselves.
bool showsAsItself(UChar32 c) {
    constexpr uint8_t overlay = 1;  // the canonical combining class Overlay
    UErrorCode status = U_ZERO_ERROR;
    const auto* allowed = uspoof_getRecommendedSet(&status);
    if (U_FAILURE(status) || !uset_contains(allowed, c) || u_getCombiningClass(c) == overlay) return false;
    return ofAScript(c) && !readsAsDelimiter(c);
}

bool allShowAsThemselves(std::string_view text) {
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
        if (c < 0 || (c >= 0x80 && !showsAsItself(c))) return false;
    }
    return true;
}

bool isLatin(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(c, &status) == USCRIPT_LATIN && U_SUCCESS(status);
}

// Whether a label written without Latin letters reads as Latin ones only: each letter of its
// skeleton is Latin ("οκ" reads "oĸ", "αβγ" reads "aßy"), whatever is not ASCII among them.
bool readsAsLatinOnly(std::string_view label, std::string_view read) {
    const auto written = codePoints(label);
    const auto seen = codePoints(read);
    if (!written || !seen) return true;
    if (std::ranges::any_of(*written, isLatin)) return false;
    const auto letter = [](UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0; };
    return std::ranges::all_of(*seen, [&](UChar32 c) { return !letter(c) || isLatin(c); });
}

// Whether a decoded label outside ASCII may show as it is: it passes the spoof checker, reads as
// no ASCII label (its skeleton holds something outside ASCII: "аррӏе" reads "apple", "bücher" does
// not read "bucher"), nor, written in another script, as Latin letters alone ("οκ"), and each of its
// characters shows as itself.
bool showsInUnicode(std::string_view label) {
    if (isAscii(label)) return true;
    if (!spoofChecker()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const auto failed =
        uspoof_check2UTF8(spoofChecker(), label.data(), static_cast<int32_t>(label.size()), nullptr, &status);
    if (U_FAILURE(status) || failed != 0) return false;
    const auto read = skeleton(label);
    return read && !isAscii(*read) && !readsAsLatinOnly(label, *read) && allShowAsThemselves(label);
}

std::vector<std::string_view> labelsOf(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        labels.push_back(
            host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return labels;
        start = dot + 1;
    }
}

// The host as IDNA decodes it, each label in Unicode only where browsers show it so, else in its
// ASCII (xn--) form; as written when it does not decode cleanly.
std::string unicodeHost(std::string_view host) {
    if (host.empty() || host.front() == '[' || !idna()) return std::string(host);
    std::array<char, 1024> out{};
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const auto length = uidna_nameToUnicodeUTF8(idna(), host.data(), static_cast<int32_t>(host.size()),
                                                out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (U_FAILURE(status) || info.errors != 0) return std::string(host);
    const auto written = labelsOf(host);
    const auto decoded = labelsOf(std::string_view(out.data(), static_cast<std::size_t>(length)));
    // IDNA maps other dots to "."; labels that no longer line up are shown as written.
    if (written.size() != decoded.size()) return std::string(host);
    std::string shown;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (i > 0) shown += '.';
        shown += showsInUnicode(decoded[i]) ? decoded[i] : written[i];
    }
    return shown;
}

std::optional<unsigned char> escapedByte(std::string_view text, std::size_t at) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
    const int high = digit(text[at + 1]);
    const int low = digit(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<unsigned char>(high * 16 + low);
}

// One character of a link's text as written: an escaped UTF-8 character outside ASCII, which `character`
// holds, or else one byte or one escape of a byte.
struct Piece {
    std::string_view written;
    std::optional<UChar32> character;
};

std::vector<Piece> piecesOf(std::string_view text) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = escapedByte(text, at);
        if (!lead) {
            pieces.push_back({text.substr(at, 1), std::nullopt});
            ++at;
            continue;
        }
        const int length = U8_COUNT_TRAIL_BYTES(*lead) + 1;
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            const auto byte = escapedByte(text, at + 3 * static_cast<std::size_t>(i));
            if (!byte) break;
            bytes += static_cast<char>(*byte);
        }
        int32_t offset = 0;
        UChar32 c = 0;
        if (static_cast<int>(bytes.size()) == length)
            U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), offset, length, c);
        if (*lead >= 0x80 && static_cast<int>(bytes.size()) == length && offset == length && c >= 0) {
            pieces.push_back({text.substr(at, 3 * static_cast<std::size_t>(length)), c});
            at += 3 * static_cast<std::size_t>(length);
        } else {
            pieces.push_back({text.substr(at, 3), std::nullopt});
            at += 3;
        }
    }
    return pieces;
}

// What a piece shows as a letter of a word: its escaped character outside ASCII, or an ASCII letter or
// digit as written.
std::optional<UChar32> letterOf(const Piece& piece) {
    const auto first = static_cast<unsigned char>(piece.written[0]);
    if (!piece.character && piece.written.size() == 1 && u_isalnum(first)) return first;
    return piece.character;
}

// Whether a piece is part of a word: a letter as above, or a byte outside ASCII that does not decode. Any
// other ASCII character, and every escape of one, ends a word.
bool inWord(const Piece& piece) {
    const auto byte = piece.written.size() == 3 ? escapedByte(piece.written, 0)
                                                : std::optional(static_cast<unsigned char>(piece.written[0]));
    return letterOf(piece) || (byte && *byte >= 0x80);
}

bool isRightToLeft(UChar32 c) {
    const auto direction = u_charDirection(c);
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

// Whether each letter of `word` that is written in a script shares one with `c`; a digit or a mark of no
// script of its own goes with any.
bool wordInTheScriptOf(UChar32 c, const std::vector<UChar32>& word) {
    const auto own = scriptExtensions(c);
    const auto ofOwn = [&](UScriptCode script) { return std::ranges::find(own, script) != own.end(); };
    const auto shared = [](UScriptCode script) {
        return script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
    };
    return std::ranges::all_of(word, [&](UChar32 letter) {
        const auto scripts = scriptExtensions(letter);
        return std::ranges::all_of(scripts, shared) || std::ranges::any_of(scripts, ofOwn);
    });
}

// `text` with each escaped UTF-8 character outside ASCII that shows as itself decoded; every other
// escape as written. A right-to-left character (Arabic, Hebrew) shows only in a word written wholly in
// its script, a word running between ASCII characters other than letters and digits: among letters that
// run left to right it would be read out of order, or as one of them.
std::string decodedCharacters(std::string_view text) {
    const auto pieces = piecesOf(text);
    std::string out;
    std::size_t start = 0;
    while (start < pieces.size()) {
        std::size_t end = start + 1;
        if (inWord(pieces[start])) {
            while (end < pieces.size() && inWord(pieces[end])) ++end;
        }
        std::vector<UChar32> word;
        for (std::size_t i = start; i < end; ++i) {
            if (const auto letter = letterOf(pieces[i])) word.push_back(*letter);
        }
        for (std::size_t i = start; i < end; ++i) {
            const auto& piece = pieces[i];
            const bool shows =
                piece.character && showsAsItself(*piece.character) &&
                (!isRightToLeft(*piece.character) || wordInTheScriptOf(*piece.character, word));
            out += shows ? utf8Of(*piece.character) : std::string(piece.written);
        }
        start = end;
    }
    return out;
}

}  // namespace

std::string readableUrl(std::string_view encoded) {
    const std::size_t colon = encoded.find(':');
    if (colon == std::string_view::npos || encoded.substr(colon + 1, 2) != "//")
        return decodedCharacters(encoded);
    const std::size_t start = colon + 3;
    const std::size_t end = std::min(encoded.find_first_of("/?#", start), encoded.size());
    const std::string_view authority = encoded.substr(start, end - start);

    std::string out(encoded.substr(0, start));
    std::string_view hostAndPort = authority;
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        out += decodedCharacters(userInfo.substr(0, userInfo.find(':')));
        out += '@';
        hostAndPort = authority.substr(at + 1);
    }
    // A bracketed IPv6 address holds colons of its own; a name's port follows the first.
    const std::size_t portColon =
        hostAndPort.starts_with('[') ? hostAndPort.find(':', hostAndPort.find(']')) : hostAndPort.find(':');
    const std::string_view host = hostAndPort.substr(0, portColon);
    out += unicodeHost(host);
    out += hostAndPort.substr(host.size());
    out += decodedCharacters(encoded.substr(end));
    return out;
}

}  // namespace platform
