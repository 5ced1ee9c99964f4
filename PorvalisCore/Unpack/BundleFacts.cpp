/*
 * Gathers a bundle's declared facts, where only a lacking identifier makes the result none; a
 * missing version or build becomes empty text.
 */
#include "PorvalisCore/Unpack/BundleFacts.h"

#include "Platform/Text/NumericCompare.h"

namespace porvalis {

std::optional<BundleFacts> BundleFacts::read(const std::filesystem::path& app) {
    const auto bundle = platform::Bundle::open(app);
    return bundle ? of(*bundle) : std::nullopt;
}

std::optional<BundleFacts> BundleFacts::of(const platform::Bundle& bundle) {
    auto id = bundle.identifier();
    if (!id) return std::nullopt;
    return BundleFacts{std::move(*id), bundle.infoString("CFBundleShortVersionString").value_or(""),
                       bundle.infoString("CFBundleVersion").value_or("")};
}

// Digit runs compare by value, so "1.9" is less than "1.10", which plain text order would reverse.
std::strong_ordering compareBuilds(std::string_view a, std::string_view b) {
    return platform::compareNumeric(a, b);
}

}  // namespace porvalis
