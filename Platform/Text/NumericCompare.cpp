#include "Platform/Text/NumericCompare.h"

namespace platform {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit run starting at `i`, without its leading zeros; `i` moves past the run.
std::string_view digitRun(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::string_view run = text.substr(start, i - start);
    const std::size_t firstNonZero = run.find_first_not_of('0');
    return firstNonZero == std::string_view::npos ? std::string_view{} : run.substr(firstNonZero);
}

}  // namespace

std::strong_ordering compareNumeric(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            // Without leading zeros a longer run is a larger number; equal lengths compare as text.
            if (auto order = x.size() <=> y.size(); order != 0) return order;
            if (auto order = x.compare(y) <=> 0; order != 0) return order;
            continue;
        }
        const auto x = static_cast<unsigned char>(a[i++]);
        const auto y = static_cast<unsigned char>(b[j++]);
        if (auto order = x <=> y; order != 0) return order;
    }
    return (a.size() - i) <=> (b.size() - j);
}

}  // namespace platform
