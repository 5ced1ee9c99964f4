#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Documents/CaseText.h"

// A word-level comparison of two texts.
namespace kestrin::WordDiff {

// Half-open range of word indexes.
struct Range {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// One maximal stretch of unmatched words between matched ones. `new` is a C++ keyword, so the
// two ranges are oldRange and newRange.
struct Change {
    enum class Kind { added, removed, changed };

    Range oldRange;
    Range newRange;
    Kind kind = Kind::changed;
    friend bool operator==(const Change&, const Change&) = default;
};

// Lists longer than this many compared cells (old × new words) are reported as one change.
inline constexpr std::int64_t largestTable = 4'000'000;

// The words of a text: split at runs of Unicode White_Space, punctuation and case kept.
std::vector<std::string> words(std::string_view text);

// The changes in ascending order of position, from a longest common subsequence of the words;
// words match by canonical equivalence.
std::vector<Change> diff(const std::vector<std::string>& oldWords, const std::vector<std::string>& newWords);

}  // namespace kestrin::WordDiff

template <>
struct kestrin::CaseNames<kestrin::WordDiff::Change::Kind> {
    static constexpr std::array<std::string_view, 3> names{"added", "removed", "changed"};
};
