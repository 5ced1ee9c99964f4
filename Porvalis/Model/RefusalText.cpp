/*
 * Chooses the sentence a user reads for a refused open or update. The wording lives in the copy
 * functions; the code here maps each outcome to one of them, in its open or its update form, and
 * hands it the place or flag it needs.
 */
#include "Porvalis/Model/RefusalText.h"

#include "Platform/Workspace/PlaceReader.h"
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
        case OpenOutcome::unanswered: {
            // The place that did not answer: the copy's folder may answer while a mount in it does not.
            const auto silent = platform::PlaceReader::live().silentAt(url).value_or(url.parent_path());
            // The copy's parent folder stands in when the reader names no silent place.
            return update ? copy::updateUnanswered(name, silent) : copy::openUnanswered(name, silent);
        }
        case OpenOutcome::heldForWriting:
            return update ? copy::updateHeldForWriting(name, copy::place(url))
                          : copy::openHeldForWriting(name, copy::place(url));
        // Both outcomes share one wording function, and the flag tells them apart: `gone` passes
        // true, `changed` passes false.
        case OpenOutcome::gone:
        case OpenOutcome::changed: {
            const bool gone = why == OpenOutcome::gone;
            return update ? copy::updateRefused(name, copy::place(url), gone)
                          : copy::openRefused(name, copy::place(url), gone);
        }
        // There is one wording for a busy program, so `update` makes no difference here.
        case OpenOutcome::busy:
            return copy::openBusy(name);
        // These are no refusals and leave the switch for the empty string. Without a default
        // label, a compiler that checks enum switches can point out an outcome added later.
        case OpenOutcome::started:
        case OpenOutcome::failed:
            break;
    }
    return {};
}

}  // namespace porvalis
