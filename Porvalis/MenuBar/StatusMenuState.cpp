#include "Porvalis/MenuBar/StatusMenuState.h"

#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

std::string rowLabel(const CardInput& card) {
    if (!card.update) return "";
    if (card.update->inProgress()) return kestrin::Copy::Porvalis::menubarRowUpdating();
    return card.openOnly ? "" : kestrin::Copy::Porvalis::menubarRowUpdate();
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
