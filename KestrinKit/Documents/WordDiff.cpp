/*
 * Splits text into words and finds where two word lists differ. diff normalizes both lists once,
 * fills a table of common subsequence lengths from the ends backwards, then walks it forwards,
 * closing a change at each matching pair. Its ranges also fit the caller's lists, since
 * normalizing keeps the word count.
 */
#include "KestrinKit/Documents/WordDiff.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin::WordDiff {

std::vector<std::string> words(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::vector<std::string> out;
    std::int32_t start = 0;
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t here = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        // A malformed byte gives a negative c and so stays inside its word.
        if (c >= 0 && u_isUWhiteSpace(c)) {
            // In a run of white space `here` equals `start`, so no empty word is added.
            if (here > start) out.emplace_back(text.substr(start, here - start));
            start = at;
        }
    }
    if (length > start) out.emplace_back(text.substr(start));
    return out;
}

std::vector<Change> diff(const std::vector<std::string>& oldWords, const std::vector<std::string>& newWords) {
    const auto n = static_cast<std::int64_t>(oldWords.size());
    const auto m = static_cast<std::int64_t>(newWords.size());
    std::vector<std::string> before, after;
    before.reserve(oldWords.size());
    after.reserve(newWords.size());
    for (const auto& word : oldWords) before.push_back(TextRules::nfc(word));
    for (const auto& word : newWords) after.push_back(TextRules::nfc(word));

    std::int64_t cells = 0;
    // 2,000 by 2,000 words still gets a table; 2,001 by 2,000 does not.
    if (__builtin_mul_overflow(n, m, &cells) || cells > largestTable) {
        if (before == after) return {};
        return {{{0, n}, {0, m}, Change::Kind::changed}};
    }

    const auto columns = m + 1;
    std::vector<std::int64_t> table(static_cast<std::size_t>((n + 1) * columns), 0);
    const auto at = [&](std::int64_t i, std::int64_t j) -> std::int64_t& {
        return table[static_cast<std::size_t>(i * columns + j)];
    };
    // Each cell holds the longest match length of the words from i and from j on; the extra last
    // row and column stay 0 for a used-up list.
    for (auto i = n - 1; i >= 0; --i)
        for (auto j = m - 1; j >= 0; --j)
            at(i, j) = before[i] == after[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    std::vector<Change> changes;
    std::int64_t i = 0, j = 0, oldStart = 0, newStart = 0;
    // Closes the stretch since the last match. For "a b c" against "a x c", reaching c reports old
    // 1 to 2 and new 1 to 2 as changed.
    const auto emit = [&] {
        if (oldStart == i && newStart == j) return;
        const auto kind = i == oldStart   ? Change::Kind::added
                          : j == newStart ? Change::Kind::removed
                                          : Change::Kind::changed;
        changes.push_back({{oldStart, i}, {newStart, j}, kind});
    };
    for (;;) {
        if (i < n && j < m && before[i] == after[j]) {
            emit();
            oldStart = ++i;
            newStart = ++j;
        } else if (i < n && j == m) {
            ++i;
        } else if (i == n && j < m) {
            ++j;
        } else if (i == n && j == m) {
            emit();
            return changes;
        } else if (at(i, j + 1) < at(i + 1, j)) {
            ++i;
        } else {
            // A tie also lands here, so the new word is skipped first.
            ++j;
        }
    }
}

}  // namespace kestrin::WordDiff
