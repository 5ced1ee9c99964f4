// Any bytes read as a table, and a table of ASCII fields reads back from its written text as
// itself. (Beyond ASCII a written comma or quote can combine with a mark that starts the next
// field, which the character-wise reader then takes as ordinary text.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "KestrinKit/Documents/CSV.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace CSV = kestrin::CSV;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = CSV::parse(text);
    const auto written = CSV::write(table);
    const bool ascii = std::all_of(written.begin(), written.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && CSV::parse(written) != table) std::abort();
    return 0;
}
