#include "Platform/Sparkle/SUStandardVersionComparator.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// When two parts differ in kind, the higher kind is the newer version; text is lowest, so a
// release ("1.0") outranks its pre-releases ("1.0b1", "1.0rc").
enum class Kind { text, punctuation, period, number };

struct Part {
    Kind kind;
    std::string_view text;
};

bool isPunctuation(unsigned char c) {
    // Whitespace and the ASCII punctuation marks; symbols such as "+" or "~" count as text.
    static constexpr std::string_view marks = " \t\n\v\f\r!\"#%&'()*,-/:;?@[\\]_{}";
    return marks.find(static_cast<char>(c)) != std::string_view::npos;
}

Kind kindOf(unsigned char c) {
    if (c == '.') return Kind::period;
    if (c >= '0' && c <= '9') return Kind::number;
    if (isPunctuation(c)) return Kind::punctuation;
    return Kind::text;
}

// Runs of one kind; every period stands alone, so "1..2" keeps both separators.
std::vector<Part> split(std::string_view version) {
    std::vector<Part> parts;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= version.size(); ++i) {
        const Kind kind = kindOf(version[start]);
        if (i < version.size() && kindOf(version[i]) == kind && kind != Kind::period) continue;
        parts.push_back({kind, version.substr(start, i - start)});
        start = i;
    }
    return parts;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Compared as digit strings so that build numbers of any length (dates, timestamps) never overflow.
std::strong_ordering compareNumbers(std::string_view a, std::string_view b) {
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
}

std::strong_ordering compareParts(const Part& a, const Part& b) {
    if (a.kind != b.kind) return a.kind <=> b.kind;
    if (a.kind == Kind::number) return compareNumbers(a.text, b.text);
    if (a.kind == Kind::text) return a.text.compare(b.text) <=> 0;
    return std::strong_ordering::equal;
}

// What the parts left over on the longer side say: periods and zeros add nothing ("1.0" is
// "1.0.0"), text marks a pre-release of the shorter version, anything else a later one.
std::strong_ordering compareTail(const std::vector<Part>& longer, std::size_t from) {
    for (std::size_t i = from; i < longer.size(); ++i) {
        const Part& part = longer[i];
        if (part.kind == Kind::period) continue;
        if (part.kind == Kind::number && withoutLeadingZeros(part.text).empty()) continue;
        return part.kind == Kind::text ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return std::strong_ordering::equal;
}

}  // namespace

const SUStandardVersionComparator& SUStandardVersionComparator::defaultComparator() {
    static const SUStandardVersionComparator comparator;
    return comparator;
}

std::strong_ordering SUStandardVersionComparator::compareVersion(std::string_view a,
                                                                 std::string_view b) const {
    const auto partsA = split(a);
    const auto partsB = split(b);
    const std::size_t common = std::min(partsA.size(), partsB.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const auto order = compareParts(partsA[i], partsB[i]); order != 0) return order;
    }
    if (partsA.size() > common) return compareTail(partsA, common);
    if (partsB.size() > common) return 0 <=> compareTail(partsB, common);
    return std::strong_ordering::equal;
}

}  // namespace platform
