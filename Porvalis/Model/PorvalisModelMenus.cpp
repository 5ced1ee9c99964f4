#include "Porvalis/Model/PorvalisModel.h"

#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

bool PorvalisModel::allows(MenuAction action, const std::optional<std::string>& id) const {
    if (!id) return false;
    const auto input = card(*id);
    if (!input) return false;
    const auto view = cardView(*id);
    if (!view) return false;
    using Control = CardView::Control;
    // The copy the last two commands act on, while it answers: nothing that needs its files is
    // offered before.
    const auto handled = handledCopy(*id);
    const auto copy = installedCopy(*id);
    const bool answers = handled && !(copy && copy->url == *handled && !copy->answers) &&
                         platform::PlaceReader::live().answers(*handled);
    switch (action) {
        case MenuAction::open:
            return std::holds_alternative<Control::Open>(view->control.value);
        case MenuAction::install:
            return std::holds_alternative<Control::Install>(view->control.value);
        case MenuAction::update:
            return std::holds_alternative<Control::Update>(view->control.value);
        case MenuAction::showInFinder:
            return answers;
        case MenuAction::remove:
            // The card is a store apart from the copies, which a rescan may have changed since: both
            // are asked, so that every caller agrees.
            return answers && !(input->job && input->job->isBusy()) && !input->removing &&
                   !input->isUpdating();
    }
    return false;
}

}  // namespace porvalis
