/*
 * Turns key presses into changes of the model's selected card, its open page or its primary
 * action. Arrows and typed letters work on the filtered card list, which is computed afresh for
 * each press, so no index is kept between presses. Typed letters gather in a prefix that a
 * scheduled callback clears.
 */
#include "Porvalis/MainView/GridKeys.h"

#include <algorithm>

#include "KestrinUI/Core/QtScheduler.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {
namespace {

std::optional<GridLogic::Arrow> arrowOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return GridLogic::Arrow::left;
        case Qt::Key_Right:
            return GridLogic::Arrow::right;
        case Qt::Key_Up:
            return GridLogic::Arrow::up;
        case Qt::Key_Down:
            return GridLogic::Arrow::down;
        default:
            return std::nullopt;
    }
}

bool isLetters(const QString& text) {
    // The test for empty text matters: all_of is true for an empty range, so a key without text
    // would otherwise count as letters.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Where the selection stands among the cards shown, if it is one of them.
std::optional<std::int64_t> indexOf(const std::vector<CardInput>& shown,
                                    const std::optional<std::string>& focused) {
    if (!focused) return std::nullopt;
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [&](const CardInput& card) { return card.row.id == *focused; });
    // A selection the filter hides counts as no selection for arrows and for entering the grid.
    if (at == shown.end()) return std::nullopt;
    return at - shown.begin();
}

}  // namespace

GridKeys::GridKeys(QObject* parent) : ModelBridge(parent), scheduler_(kestrin::ui::QtScheduler::shared()) {
    follow(
        {&PorvalisModel::filterChanged}, [this] { model()->setFocusedCard(std::nullopt); }, OnNewModel::wait);
}

GridKeys::~GridKeys() {
    // The scheduled callback captures this object, so it must not run after destruction.
    if (pause_) pause_->cancel();
}

bool GridKeys::press(int key, const QString& text) {
    if (!model()) return false;
    if (const auto arrow = arrowOf(key)) {
        const auto shown = GridLogic::cards(model()->cards(), model()->filter());
        const auto next = GridLogic::move(indexOf(shown, model()->focusedCard()), *arrow, columns_,
                                          static_cast<std::int64_t>(shown.size()));
        // When the move gives no index the selection stays put, yet the arrow still counts as
        // handled and does not go on to other handlers.
        if (next) model()->setFocusedCard(shown[static_cast<std::size_t>(*next)].row.id);
        return true;
    }
    // The selection is an id, so a card the filter has since dropped still opens and acts.
    const auto focused = model()->focusedCard();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!focused) return false;
        model()->setDetail(*focused);
        return true;
    }
    if (key == Qt::Key_Space) {
        if (!focused) return false;
        model()->primaryAction(*focused);
        return true;
    }
    if (isLetters(text)) return typeAhead(text);
    return false;
}

void GridKeys::enter() {
    if (!model()) return;
    const auto shown = GridLogic::cards(model()->cards(), model()->filter());
    // A selection that is still shown is kept, and an empty grid selects nothing.
    if (!shown.empty() && !indexOf(shown, model()->focusedCard()))
        model()->setFocusedCard(shown.front().row.id);
}

bool GridKeys::typeAhead(const QString& text) {
    typed_ += text;
    // Each letter restarts the pause; without the cancel, the timer of an earlier letter would
    // clear the prefix in the middle of a word. With letters at 0 ms and 800 ms, the prefix lasts
    // until 1800 ms, not 1000 ms.
    if (pause_) pause_->cancel();
    pause_ = scheduler_->after(typingPause, [this] {
        typed_.clear();
        pause_.reset();
    });
    const auto shown = GridLogic::cards(model()->cards(), model()->filter());
    std::vector<std::string> names;
    names.reserve(shown.size());
    // Names are added in the order of the cards shown, so an index found in one list is valid in
    // the other.
    for (const auto& card : shown) names.push_back(card.row.name);
    if (const auto found = GridLogic::typeAhead(typed_.toStdString(), names))
        model()->setFocusedCard(shown[static_cast<std::size_t>(*found)].row.id);
    // Letters are consumed even when no name matches, and they stay in the prefix until the pause
    // ends.
    return true;
}

}  // namespace porvalis
