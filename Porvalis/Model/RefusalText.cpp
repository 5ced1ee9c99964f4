#include "Porvalis/Model/RefusalText.h"

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

std::string refusalText(std::string_view name, const std::filesystem::path& url, OpenOutcome why,
                        bool update) {
    namespace copy = kestrin::Copy::Porvalis;
    switch (why) {
        case OpenOutcome::othersCanChange:
            return update ? copy::updateOthersCanChange(name, copy::place(url))
                          : copy::openOthersCanChange(name, copy::place(url));
        case OpenOutcome::othersCouldChange:
            return update ? copy::updateOthersCouldChange(name, copy::place(url))
                          : copy::openOthersCouldChange(name, copy::place(url));
        case OpenOutcome::unanswered:
            return update ? copy::updateUnanswered(name, url.parent_path())
                          : copy::openUnanswered(name, url.parent_path());
        case OpenOutcome::gone:
        case OpenOutcome::changed: {
            const bool gone = why == OpenOutcome::gone;
            return update ? copy::updateRefused(name, copy::place(url), gone)
                          : copy::openRefused(name, copy::place(url), gone);
        }
        case OpenOutcome::started:
        case OpenOutcome::failed:
            break;
    }
    return {};
}

}  // namespace porvalis
