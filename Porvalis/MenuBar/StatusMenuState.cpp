#include "Porvalis/MenuBar/StatusMenuState.h"

#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

// A row offers what its card offers: an update whose copy (or root) does not answer is not.
std::string rowLabel(const CardInput& card) {
    if (card.isUpdating()) return kestrin::Copy::Porvalis::menubarRowUpdating();
    return card.hasUpdate() ? kestrin::Copy::Porvalis::menubarRowUpdate() : "";
}

}  // namespace

StatusMenuState StatusMenuState::make(std::span<const CardInput> cards, bool isBusy) {
    StatusMenuState state;
    state.showsUpdateAll = GridLogic::updateCount(cards) > 0 && !isBusy;
    for (const auto& card : GridLogic::cards(cards, GridLogic::Filter::installed)) {
        state.rows.push_back({card.row.id, card.row.name, card.row.accent, card.installed, rowLabel(card)});
    }
    return state;
}

std::string StatusMenuState::hoverAfterLeaving(const std::string& hovered, const std::string& row) {
    return hovered == row ? "" : hovered;
}

}  // namespace porvalis
