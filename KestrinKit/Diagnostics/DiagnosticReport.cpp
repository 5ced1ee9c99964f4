#include "KestrinKit/Diagnostics/DiagnosticReport.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

#include "KestrinKit/Text/Copy.h"

namespace kestrin::DiagnosticReport {
namespace {

// A name as a literal pattern: every ASCII character other than a letter or digit is escaped.
icu::UnicodeString escaped(const icu::UnicodeString& text) {
    icu::UnicodeString pattern;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        const bool asciiAlphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c < 0x80 && !asciiAlphanumeric) pattern.append(u'\\');
        pattern.append(c);
    }
    return pattern;
}

bool isWordCharacter(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    return icu::RegexPattern::matches(u"\\w", icu::UnicodeString(c), where, status) && U_SUCCESS(status);
}

// The name where it is not part of a longer word: a side where the name ends in a word character
// must not continue with one. Look-arounds instead of \b, because a name that begins or ends with a
// character that is not a word character ("Kim's Mac (2)") has no word boundary there to match.
icu::UnicodeString wholeName(std::string_view name) {
    const auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    icu::UnicodeString pattern;
    if (isWordCharacter(text.char32At(0))) pattern.append(u"(?<!\\w)");
    pattern.append(escaped(text));
    if (isWordCharacter(text.char32At(text.length() - 1))) pattern.append(u"(?!\\w)");
    return pattern;
}

class Scrubber {
public:
    Scrubber(std::string_view hostName, std::string_view userName, std::string_view homeFolder)
        : home_(homeFolder) {
        while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
        if (home_ == "/") home_.clear();
        for (const auto name : {hostName, userName}) {
            if (name.empty()) continue;
            const auto pattern = wholeName(name);
            UErrorCode status = U_ZERO_ERROR;
            UParseError where{};
            std::unique_ptr<icu::RegexPattern> compiled(
                icu::RegexPattern::compile(pattern, UREGEX_CASE_INSENSITIVE, where, status));
            // An escaped literal always compiles; were it not to, every line is dropped rather
            // than a name let through.
            if (U_FAILURE(status)) compiled.reset();
            names_.push_back(std::move(compiled));
        }
    }

    std::optional<std::string> operator()(std::string_view line) const {
        std::string result = withoutHome(line);
        const auto text = icu::UnicodeString::fromUTF8(
            icu::StringPiece(result.data(), static_cast<int32_t>(result.size())));
        for (const auto& name : names_) {
            if (!name) return std::nullopt;
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexMatcher> matcher(name->matcher(text, status));
            if (U_FAILURE(status) || matcher->find(status) || U_FAILURE(status)) return std::nullopt;
        }
        return result;
    }

private:
    // "/home/kim" becomes "~" only as a whole folder: "/home/kimberly" is another user's.
    std::string withoutHome(std::string_view line) const {
        if (home_.empty()) return std::string(line);
        std::string result;
        std::size_t from = 0;
        for (std::size_t at = line.find(home_); at != std::string_view::npos; at = line.find(home_, at + 1)) {
            const std::size_t end = at + home_.size();
            if (end != line.size() && line[end] != '/') continue;
            result.append(line.substr(from, at - from));
            result += '~';
            from = end;
            at = end - 1;
        }
        result.append(line.substr(from));
        return result;
    }

    std::string home_;
    std::vector<std::unique_ptr<icu::RegexPattern>> names_;
};

}  // namespace

std::optional<std::string> scrub(std::string_view line, std::string_view hostName, std::string_view userName,
                                 std::string_view homeFolder) {
    return Scrubber(hostName, userName, homeFolder)(line);
}

std::string text(std::string_view appName, const Facts& facts, const std::vector<std::string>& logLines,
                 std::string_view hostName, std::string_view userName, std::string_view homeFolder) {
    std::vector<std::string> lines{std::string(appName) + " report"};
    for (const auto& [key, value] : facts) lines.push_back(key + ": " + value);
    lines.emplace_back();

    const Scrubber scrubber(hostName, userName, homeFolder);
    std::vector<std::string> kept;
    for (const auto& line : logLines) {
        if (auto scrubbed = scrubber(line)) kept.push_back(std::move(*scrubbed));
    }
    const std::size_t skip = kept.size() > lineLimit ? kept.size() - lineLimit : 0;
    for (std::size_t i = skip; i < kept.size(); ++i) lines.push_back(std::move(kept[i]));
    if (skip < kept.size()) lines.emplace_back();
    lines.push_back(Copy::Diagnostics::footer(appName));

    std::string report;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) report += '\n';
        report += lines[i];
    }
    return report;
}

}  // namespace kestrin::DiagnosticReport
