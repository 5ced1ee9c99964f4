#pragma once
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace porvalis::bench {

// The nearest-rank quantile `q` (0 < q <= 1) of `values`: the smallest value that at least that
// share of them does not exceed. quantile(v, 0.5) is the lower median, quantile(v, 1) the largest.
inline double quantile(std::vector<double> values, double q) {
    if (values.empty()) throw std::invalid_argument("no values");
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    const auto index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace porvalis::bench
