/*
 * Turns the bar's button variant into a title, a prominence flag and an action, and separately
 * binds the possible actions to a model. The two halves meet only when an action is called with a
 * BarActions, so a look can be made for display without a model. Stopping and the app update check
 * go through the queue; the other actions run inside the press itself.
 */
#include "Porvalis/MainView/BarButtonLook.h"

#include <QMetaObject>
#include <QPointer>
#include <type_traits>

#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Text = kestrin::Copy::Porvalis;
using Bar = GridLogic::BarButton;

}  // namespace

BarActions BarActions::of(PorvalisModel& model) {
    // Each closure holds this weak pointer and tests it when called, so a BarActions kept longer
    // than the model turns into a set of no-ops.
    QPointer<PorvalisModel> weak(&model);
    return {
        .tryAgainAll =
            [weak] {
                if (weak) weak->tryAgainAll();
            },
        .open =
            [weak](const std::string& id) {
                if (weak) weak->open(id);
            },
        .updateAll =
            [weak] {
                if (weak) weak->updateAll();
            },
        .installAll =
            [weak] {
                if (weak) weak->installAll();
            },
        .stopAll =
            [weak] {
                if (weak) weak->stopAll();
            },
        .checkAppUpdatesNow =
            [weak] {
                if (weak) weak->checkAppUpdatesNow();
            },
        .checkPorvalisUpdateInfo =
            [weak] {
                if (weak && weak->system().checkPorvalisUpdateInfo) weak->system().checkPorvalisUpdateInfo();
            },
        .queue =
            [weak](std::function<void()> work) {
                // The model is the context object of the queued call: the work runs from its event
                // loop, and Qt discards it if the model is destroyed before then.
                if (weak) QMetaObject::invokeMethod(weak.data(), std::move(work), Qt::QueuedConnection);
            },
    };
}

BarButtonLook BarButtonLook::make(const GridLogic::BarButton& button) {
    return std::visit(
        [](const auto& b) -> BarButtonLook {
            using B = std::decay_t<decltype(b)>;
            const auto text = [](const std::string& s) { return QString::fromStdString(s); };
            if constexpr (std::is_same_v<B, Bar::TryAgain>) {
                return {text(Text::buttonTryAgainAll(b.count)), false,
                        [](const BarActions& act) { act.tryAgainAll(); }};
            } else if constexpr (std::is_same_v<B, Bar::Open>) {
                // The id is copied into the closure because the action may run after the button it
                // was made from is gone.
                return {text(Text::buttonOpenNamed(b.name)), true,
                        [id = b.id](const BarActions& act) { act.open(id); }};
            } else if constexpr (std::is_same_v<B, Bar::UpdateAll>) {
                return {text(Text::buttonUpdateAll(b.count)), true,
                        [](const BarActions& act) { act.updateAll(); }};
            } else if constexpr (std::is_same_v<B, Bar::InstallAll>) {
                return {text(Text::buttonInstallAll()), true,
                        [](const BarActions& act) { act.installAll(); }};
            } else if constexpr (std::is_same_v<B, Bar::StopAll>) {
                // The queue takes its work by value, so the pending call owns a copy of stopAll
                // and does not need `act` to outlive the press.
                return {text(Text::buttonStopAll()), false,
                        [](const BarActions& act) { act.queue(act.stopAll); }};
            } else {
                // This branch takes every alternative not named above, so a new kind of button
                // compiles and becomes Check Again until it gets its own branch.
                return {text(Text::buttonCheckAgain()), false, [](const BarActions& act) {
                            act.checkPorvalisUpdateInfo();
                            act.queue(act.checkAppUpdatesNow);
                        }};
            }
        },
        button.value);
}

}  // namespace porvalis
