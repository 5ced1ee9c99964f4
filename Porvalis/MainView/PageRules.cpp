/*
 * Decides between grid and detail page, and what Esc undoes, from the model's detail and shot
 * fields. The static functions hold the rules on plain values; the members feed them the model's
 * state and carry out the result.
 */
#include "Porvalis/MainView/PageRules.h"

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

PageRules::Page PageRules::page(const std::optional<std::string>& detail, bool detailHasCard) {
    return detail && detailHasCard ? Page::detail : Page::grid;
}

PageRules::Escape PageRules::escape(std::optional<int> shot, const std::optional<std::string>& detail) {
    if (shot) return Escape::closeViewer;
    if (detail) return Escape::leaveDetail;
    return Escape::nothing;
}

PageRules::PageRules(QObject* parent) : ModelBridge(parent) {
    // A catalog reload may drop the app on show, or bring it back.
    follow({&PorvalisModel::detailChanged, &PorvalisModel::cardsChanged}, [this] { emit pageChanged(); });
}

bool PageRules::showsDetail() const {
    if (!model()) return false;
    const auto& detail = model()->detail();
    // The test of `detail` comes first because the card lookup dereferences it.
    return page(detail, detail && model()->card(*detail).has_value()) == Page::detail;
}

bool PageRules::onDetail() const {
    // With a detail whose card is gone, this stays true while the grid shows, and Esc still clears
    // the detail.
    return model() && model()->detail().has_value();
}

bool PageRules::stepBack() const {
    if (!model()) return false;
    // With a shot open over a detail page, the first press clears only the shot and the second
    // clears the detail.
    switch (escape(model()->shot(), model()->detail())) {
        case Escape::closeViewer:
            model()->setShot(std::nullopt);
            return true;
        case Escape::leaveDetail:
            model()->setDetail(std::nullopt);
            return true;
        case Escape::nothing:
            return false;
    }
    return false;
}

}  // namespace porvalis
