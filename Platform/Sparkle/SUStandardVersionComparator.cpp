#include "Platform/Sparkle/SUStandardVersionComparator.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// When two parts differ in kind, the higher kind is the newer version; text is lowest, so a
// release ("1.0") outranks its pre-releases ("1.0b1", "1.0rc"). Periods, other punctuation and
// white space are one kind: "1.0_1" is "1.0.1".
enum class Kind { text, separator, number };

struct Part {
    Kind kind;
    std::string_view text;
};

bool isSeparator(unsigned char c) {
    // Whitespace and the ASCII punctuation marks; symbols such as "+" or "~" count as text.
    static constexpr std::string_view marks = " \t\n\v\f\r!\"#%&'()*,-./:;?@[\\]_{}";
    return marks.find(static_cast<char>(c)) != std::string_view::npos;
}

Kind kindOf(unsigned char c) {
    if (c >= '0' && c <= '9') return Kind::number;
    if (isSeparator(c)) return Kind::separator;
    return Kind::text;
}

// Runs of one kind; every separator stands alone, so "1..2" keeps both. A "-" ends the version:
// what follows it (a commit hash, a build tag) takes no part in the order, so "1.5.5-335d3e2"
// and "1.5.5-a655360" are the same version.
std::vector<Part> split(std::string_view version) {
    version = version.substr(0, version.find('-'));
    std::vector<Part> parts;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= version.size(); ++i) {
        const Kind kind = kindOf(version[start]);
        if (i < version.size() && kindOf(version[i]) == kind && kind != Kind::separator) continue;
        parts.push_back({kind, version.substr(start, i - start)});
        start = i;
    }
    return parts;
}

// The leading "x.y.z" run of a version: how many numbers it has and where it ends.
struct LeadingNumbers {
    std::size_t count = 0;
    std::size_t end = 0;
};

LeadingNumbers leadingNumbers(const std::vector<Part>& parts) {
    LeadingNumbers lead;
    while (lead.end < parts.size() && parts[lead.end].kind == Kind::number) {
        ++lead.count;
        ++lead.end;
        const bool more = lead.end + 1 < parts.size() && parts[lead.end].kind == Kind::separator &&
                          parts[lead.end + 1].kind == Kind::number;
        if (!more) break;
        ++lead.end;
    }
    return lead;
}

// Pads the shorter leading run with zeros until both have as many numbers, so that "1.0b1" is
// "1.0.0b1" and "3.3 (5847)" is "3.3.0 (5847)": what follows the run then meets its counterpart.
void padShorter(std::vector<Part>& a, std::vector<Part>& b) {
    const LeadingNumbers leadA = leadingNumbers(a);
    const LeadingNumbers leadB = leadingNumbers(b);
    auto pad = [](std::vector<Part>& parts, LeadingNumbers lead, std::size_t count) {
        std::vector<Part> zeros;
        for (std::size_t n = lead.count; n < count; ++n) {
            if (n > 0) zeros.push_back({Kind::separator, "."});
            zeros.push_back({Kind::number, "0"});
        }
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(lead.end), zeros.begin(), zeros.end());
    };
    if (leadA.count < leadB.count) pad(a, leadA, leadB.count);
    if (leadB.count < leadA.count) pad(b, leadB, leadA.count);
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

}  // namespace

const SUStandardVersionComparator& SUStandardVersionComparator::defaultComparator() {
    static const SUStandardVersionComparator comparator;
    return comparator;
}

std::strong_ordering SUStandardVersionComparator::compareVersion(std::string_view a,
                                                                 std::string_view b) const {
    auto partsA = split(a);
    auto partsB = split(b);
    padShorter(partsA, partsB);
    const std::size_t common = std::min(partsA.size(), partsB.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const auto order = compareParts(partsA[i], partsB[i]); order != 0) return order;
    }
    // Past the common parts, text marks a pre-release of the shorter version ("1.0b" < "1.0"),
    // anything else a later one ("1.0 (5)" > "1.0").
    auto tail = [](const std::vector<Part>& longer, std::size_t at) {
        return longer[at].kind == Kind::text ? std::strong_ordering::less : std::strong_ordering::greater;
    };
    if (partsA.size() > common) return tail(partsA, common);
    if (partsB.size() > common) return 0 <=> tail(partsB, common);
    return std::strong_ordering::equal;
}

}  // namespace platform
