/*
 * Joins the card's heading to the notes that WhatsNew::hubNotes finds for a version. No value from
 * it means no card, while an empty list still makes one, so the two must stay distinct.
 */
#include "Porvalis/SettingsWindow/HubNotesCard.h"

#include "PorvalisCore/Releases/WhatsNew.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

std::optional<HubNotesCard> HubNotesCard::make(const std::optional<PorvalisCatalog::Hub>& hub,
                                               const std::string& version) {
    auto notes = WhatsNew::hubNotes(hub, version);
    if (!notes) return std::nullopt;
    return HubNotesCard{kestrin::Copy::WhatsNew::inPorvalis(), std::move(*notes)};
}

std::string HubNotesCard::runningVersion(const platform::Bundle& bundle) {
    return bundle.infoString("CFBundleShortVersionString").value_or("");
}

}  // namespace porvalis
