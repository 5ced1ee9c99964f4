#include "PorvalisCore/Unpack/BundleFacts.h"

#include "Platform/Bundle/Bundle.h"

namespace porvalis {

std::optional<BundleFacts> BundleFacts::read(const std::filesystem::path& app) {
    const auto bundle = platform::Bundle::open(app);
    if (!bundle) return std::nullopt;
    auto id = bundle->identifier();
    if (!id) return std::nullopt;
    return BundleFacts{std::move(*id), bundle->infoString("CFBundleShortVersionString").value_or(""),
                       bundle->infoString("CFBundleVersion").value_or("")};
}

}  // namespace porvalis
