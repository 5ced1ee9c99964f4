/*
 * Turns a pending confirmation into the dialog's texts and buttons, as plain data without Qt.
 * std::visit picks one lambda per kind of confirmation, and each button carries the action that
 * ConfirmationCalls::choose later starts. Names come through the two callbacks, so the function
 * needs no model.
 */
#include "Porvalis/Confirmations/ConfirmationContent.h"

#include "KestrinKit/Variants/Overloaded.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;
using Action = ConfirmationContent::Action;
using Role = ConfirmationContent::Role;

using kestrin::Overloaded;

}  // namespace

ConfirmationContent ConfirmationContent::make(const PorvalisModel::Confirmation& confirmation,
                                              const NameOf& nameOf, const NamesOf& namesOf) {
    using C = PorvalisModel::Confirmation;
    // Each lambda spells out its return type: visit needs the same type from all of them, and a
    // braced list can't be deduced. A new kind of confirmation won't compile until it is handled
    // here.
    return std::visit(
        Overloaded{
            [&](const C::Remove& remove) -> ConfirmationContent {
                // The `running` flag changes the title and the button's label, not the action. The
                // cancel button's empty braces leave its action at Kind::none, so choosing it
                // merely ends the confirmation.
                return {Hub::confirmRemove(nameOf(remove.id), remove.running),
                        Hub::confirmRemoveMessage(),
                        {{Hub::confirmTrashButton(remove.running),
                          Role::destructive,
                          {Action::Kind::remove, {remove.id}}},
                         {Hub::confirmCancel(), Role::cancel, {}}}};
            },
            [&](const C::UpdateRunning& update) -> ConfirmationContent {
                return {Hub::confirmUpdateRunning(nameOf(update.id)),
                        Hub::confirmUpdateRunningMessage(),
                        {{Hub::confirmQuitAndUpdate(), Role::none, {Action::Kind::runUpdate, {update.id}}},
                         {Hub::confirmNotNow(), Role::cancel, {}}}};
            },
            [&](const C::UpdateAll& all) -> ConfirmationContent {
                // The others go first and the running apps after them: others {a, b} and running
                // {c} give {a, b, c}. This order is the one startUpdates receives.
                auto everything = all.others;
                everything.insert(everything.end(), all.running.begin(), all.running.end());
                // The title's count and the message's names cover the running apps alone, since
                // those are the ones that have to quit.
                const auto names = namesOf(all.running);
                ConfirmationContent made{
                    Hub::confirmUpdateAllRunning(static_cast<std::int64_t>(all.running.size())),
                    Hub::confirmUpdateAllRunningMessage(names),
                    {{Hub::confirmQuitAndUpdate(),
                      Role::none,
                      {Action::Kind::startUpdates, std::move(everything)}}}};
                // With no others this button would start an empty list, so it is left out and the
                // dialog has two buttons instead of three.
                if (!all.others.empty()) {
                    made.buttons.push_back(
                        {Hub::confirmUpdateOthers(), Role::none, {Action::Kind::startUpdates, all.others}});
                }
                // Added last so that cancel closes the row whether or not the middle button is
                // there.
                made.buttons.push_back({Hub::confirmCancel(), Role::cancel, {}});
                return made;
            },
        },
        confirmation.value);
}

}  // namespace porvalis
