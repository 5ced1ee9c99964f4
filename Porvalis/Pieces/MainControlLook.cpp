/*
 * Turns the control held by a card's view into plain values for drawing. The visitor takes one
 * branch by the held type: button kinds go through pill, the ring fills its own fields, and
 * whatever else is held becomes "none". Fields a branch leaves alone keep the struct's defaults,
 * so a pill stays enabled with ring size 0.
 */
#include "Porvalis/Pieces/MainControlLook.h"

#include <type_traits>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Text = kestrin::Copy::Porvalis;

void pill(MainControlLook& made, const char* kind, const std::string& title, bool prominent) {
    made.kind = QString::fromLatin1(kind);
    made.title = QString::fromStdString(title);
    made.prominent = prominent;
}

}  // namespace

MainControlLook MainControlLook::make(const CardView& view, bool large) {
    MainControlLook made;
    made.large = large;
    made.name = QString::fromStdString(view.controlLabel);
    std::visit(
        [&made, &view, large](const auto& control) {
            using C = std::decay_t<decltype(control)>;
            // The branch is picked at compile time for each alternative, so only Ring needs to
            // have the fraction and stoppable members.
            if constexpr (std::is_same_v<C, CardView::Control::Install>) {
                pill(made, "install", Text::buttonInstall(), false);
            } else if constexpr (std::is_same_v<C, CardView::Control::Open>) {
                pill(made, "open", Text::buttonOpen(), true);
            } else if constexpr (std::is_same_v<C, CardView::Control::Update>) {
                pill(made, "update", Text::buttonUpdate(), true);
            } else if constexpr (std::is_same_v<C, CardView::Control::TryAgain>) {
                pill(made, "tryAgain", Text::buttonTryAgain(), false);
            } else if constexpr (std::is_same_v<C, CardView::Control::Ring>) {
                made.kind = QStringLiteral("ring");
                made.ringSize = large ? 34 : 28;
                // Tests whether a fraction is present, not its value: a known 0 is still stored,
                // while an unknown one leaves the QVariant invalid, which QML sees as undefined.
                if (control.fraction) made.fraction = *control.fraction;
                made.stoppable = control.stoppable;
                made.enabled = control.stoppable;
                if (control.stoppable) made.tooltip = QString::fromStdString(Text::buttonStop());
                made.description = QString::fromStdString(view.progressValue.value_or(view.stateLine));
            } else {
                // An alternative added to the variant without its own branch still compiles and
                // lands here.
                made.kind = QStringLiteral("none");
            }
        },
        view.control.value);
    return made;
}

}  // namespace porvalis
