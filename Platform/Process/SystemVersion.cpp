/*
 * Reads dotted version text into three numbers without failing: whatever does not parse becomes 0,
 * the build setting's text included.
 */
#include "Platform/Process/SystemVersion.h"

#include <charconv>

#include "BuildSettings.h"

namespace platform {
namespace {

std::int64_t pieceValue(std::string_view piece) {
    // from_chars takes a minus but no plus, so one plus is dropped here; "+-5" keeps its plus and
    // counts as 0.
    if (piece.starts_with('+') && !piece.substr(1).starts_with('-')) piece.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check makes "4b" count as 0 rather than 4.
    return error == std::errc{} && end == piece.data() + piece.size() ? value : 0;
}

}  // namespace

SystemVersion SystemVersion::parse(std::string_view text) {
    std::int64_t pieces[3] = {0, 0, 0};
    for (int count = 0; !text.empty() && count < 3;) {
        const auto dot = text.find('.');
        const auto piece = text.substr(0, dot);
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
        if (!piece.empty()) pieces[count++] = pieceValue(piece);
    }
    return {pieces[0], pieces[1], pieces[2]};
}

SystemVersion SystemVersion::running() {
    return parse(build::platformVersion);
}

}  // namespace platform
