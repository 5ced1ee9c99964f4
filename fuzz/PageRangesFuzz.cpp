// Any text either fails with a PageRangeError or gives ranges inside the document, first <= last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "KestrinKit/Documents/PageRanges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int64_t pageCount = 0;
    // The first eight bytes become the page count in the machine's byte order, so it can be zero
    // or negative; shorter input is all text, with a count of 0. With a count below 1, any range
    // returned aborts.
    if (size >= sizeof pageCount) {
        std::memcpy(&pageCount, data, sizeof pageCount);
        data += sizeof pageCount;
        size -= sizeof pageCount;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& range : kestrin::PageRanges::parse(text, pageCount))
            if (range.first < 1 || range.first > range.last || range.last > pageCount) std::abort();
    } catch (const kestrin::PageRangeError&) {
    }
    return 0;
}
