#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// What is to be blacked out of a document before it is written: rectangles on pages and search
// terms, with the rules that decide whether a text mentions a term. Terms match after folding
// case, diacritics and width.
struct RedactionPlan {
    // A rectangle in page coordinates, as Core Graphics keeps it: a negative width or height
    // extends to the left or down; the null rectangle has an infinite origin.
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        static Rect null();
        bool isNull() const;
        // Null rectangles are equal; others compare with their sizes made positive.
        friend bool operator==(const Rect& a, const Rect& b);
    };

    struct Mark {
        std::int64_t page = 0;  // as the caller numbers pages
        Rect box;
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    std::vector<Mark> marks;         // in the order added
    std::vector<std::string> terms;  // addTerm keeps them trimmed, non-empty and distinct after folding

    bool isEmpty() const { return marks.empty() && terms.empty(); }

    // Ignores the null rectangle and one narrower or lower than 1 point; stores the rectangle as given.
    void addMark(std::int64_t page, Rect box);
    // An index outside the marks does nothing.
    void removeMark(std::int64_t index);
    void clear();

    // Trims white space and line breaks; ignores an empty term and one that folds like a term
    // already there; keeps the term as typed.
    void addTerm(std::string_view text);
    // Removes every term exactly equal to the text.
    void removeTerm(std::string_view text);

    static std::string fold(std::string_view text);

    // The distinct pages with a mark, ascending.
    std::vector<std::int64_t> pages() const;
    std::vector<Rect> boxes(std::int64_t page) const;

    // Whether the folded text contains a folded term; never with no terms.
    bool matches(std::string_view text) const;
    bool containsNoTerm(std::string_view text) const { return !matches(text); }
    // The entries whose value mentions no term; keys are not tested.
    std::map<std::string, std::string> cleanedInfo(const std::map<std::string, std::string>& info) const;

    // Terms compare by canonical equivalence.
    friend bool operator==(const RedactionPlan& a, const RedactionPlan& b);
};

}  // namespace kestrin
