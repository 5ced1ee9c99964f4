#pragma once
#include "KestrinKit/Documents/CaseText.h"

namespace kestrin {

// How hard a PDF tool squeezes its output. Stored as its case text.
enum class PDFCompression { balanced, smallest };

template <>
struct CaseNames<PDFCompression> {
    static constexpr std::array<std::string_view, 2> names{"balanced", "smallest"};
};

}  // namespace kestrin
