#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace porvalis {

// The notes of one release as a short list of paragraphs: read from a maintainer's plain text
// (within limits that keep them short enough for a card), read from an update feed's HTML
// paragraphs, and written back as such HTML.
struct ReleaseNotes {
    static constexpr std::int64_t maxParagraphs = 4;
    // Characters as the user sees them (grapheme clusters) over all trimmed paragraphs.
    static constexpr std::int64_t maxCharacters = 600;

    // A text that breaks a limit, with the number that broke it.
    class Problem : public std::exception {
    public:
        enum class Case { tooManyParagraphs, tooLong, empty };

        static Problem tooManyParagraphs(std::int64_t paragraphs) {
            return {Case::tooManyParagraphs, paragraphs};
        }
        static Problem tooLong(std::int64_t characters) { return {Case::tooLong, characters}; }
        static Problem empty() { return {Case::empty, 0}; }

        Case which() const { return case_; }
        // The paragraphs or characters found; 0 for `empty`.
        std::int64_t count() const { return count_; }
        // "tooManyParagraphs(5)", "tooLong(601)" or "empty".
        const char* what() const noexcept override { return text_.c_str(); }

        friend bool operator==(const Problem& a, const Problem& b) {
            return a.case_ == b.case_ && a.count_ == b.count_;
        }

    private:
        Problem(Case which, std::int64_t count);
        Case case_;
        std::int64_t count_;
        std::string text_;
    };

    std::vector<std::string> paragraphs;

    // One paragraph per line, each trimmed of spaces and tabs, blank lines dropped. Throws Problem.
    static ReleaseNotes fromText(std::string_view text);
    // The contents of each exact "<p>"…"</p>" with the five reserved characters unescaped; never
    // fails, and applies no limits.
    static ReleaseNotes fromHtml(std::string_view html);
    // Each paragraph escaped and enclosed in "<p>" and "</p>", joined with nothing between.
    std::string html() const;

    friend bool operator==(const ReleaseNotes&, const ReleaseNotes&) = default;
};

}  // namespace porvalis
