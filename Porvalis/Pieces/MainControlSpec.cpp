/*
 * Fills a MainControlSpec from a card's view by the same steps as MainControlLook::make, so a
 * change to one mapping must be repeated in the other for the two to agree. The label and size
 * flag are set for whichever control is held; the visitor then adds what belongs to that control.
 */
#include "Porvalis/Pieces/MainControlSpec.h"

#include <type_traits>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Text = kestrin::Copy::Porvalis;

// Sets only what differs between the button kinds; Open and Update pass true for prominent,
// Install and TryAgain false.
void pill(MainControlSpec& spec, const char* kind, const std::string& title, bool prominent) {
    spec.kind = QString::fromLatin1(kind);
    spec.title = QString::fromStdString(title);
    spec.prominent = prominent;
}

}  // namespace

MainControlSpec MainControlSpec::make(const CardView& view, bool large) {
    MainControlSpec spec;
    spec.large = large;
    spec.name = QString::fromStdString(view.controlLabel);
    std::visit(
        [&spec, &view, large](const auto& control) {
            using C = std::decay_t<decltype(control)>;
            if constexpr (std::is_same_v<C, CardView::Control::Install>) {
                pill(spec, "install", Text::buttonInstall(), false);
            } else if constexpr (std::is_same_v<C, CardView::Control::Open>) {
                pill(spec, "open", Text::buttonOpen(), true);
            } else if constexpr (std::is_same_v<C, CardView::Control::Update>) {
                pill(spec, "update", Text::buttonUpdate(), true);
            } else if constexpr (std::is_same_v<C, CardView::Control::TryAgain>) {
                pill(spec, "tryAgain", Text::buttonTryAgain(), false);
            } else if constexpr (std::is_same_v<C, CardView::Control::Ring>) {
                // For example, a large ring at fraction 0.4 that can't be stopped gets size 34,
                // fraction 0.4 and enabled false, and its tooltip is not set.
                spec.kind = QStringLiteral("ring");
                spec.ringSize = large ? 34 : 28;
                if (control.fraction) spec.fraction = *control.fraction;
                spec.stoppable = control.stoppable;
                spec.enabled = control.stoppable;
                if (control.stoppable) spec.tooltip = QString::fromStdString(Text::buttonStop());
                // The progress text wins when there is one, so the state line is read out only
                // without it.
                spec.description = QString::fromStdString(view.progressValue.value_or(view.stateLine));
            } else {
                spec.kind = QStringLiteral("none");
            }
        },
        view.control.value);
    return spec;
}

}  // namespace porvalis
