/*
 * Builds the wording of a second-copy banner, where a refusal replaces the detail but leaves the
 * title.
 */
#include "Porvalis/Banners/OtherCopyTexts.h"

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

OtherCopyTexts OtherCopyTexts::make(const std::optional<std::string>& catalogName, const InstalledCopy& stray,
                                    const std::string& keptPlace, bool refused) {
    // With no catalog name, a stray at "/x/Foo.app" is called "Foo".
    const auto name = catalogName.value_or(stray.url.stem().string());
    auto line = kestrin::Copy::Porvalis::otherCopy(name, stray.folderName(), stray.version, keptPlace);
    return {std::move(line.title),
            refused ? kestrin::Copy::Porvalis::otherCopyRefused() : std::move(line.detail)};
}

}  // namespace porvalis
