#pragma once
#include "KestrinKit/Documents/CaseText.h"

namespace kestrin {

// How a PDF tool splits a document: one file per page, or one per page range. Stored as its
// case text.
enum class SplitMode { everyPage, ranges };

template <>
struct CaseNames<SplitMode> {
    static constexpr std::array<std::string_view, 2> names{"everyPage", "ranges"};
};

}  // namespace kestrin
