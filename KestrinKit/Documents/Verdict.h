#pragma once
#include <cstdint>

// A before/after decision of the PDF tools.
namespace kestrin::Verdict {

constexpr bool shrank(std::int64_t from, std::int64_t to) {
    return to < from;
}

}  // namespace kestrin::Verdict
