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

PageRules::PageRules(QObject* parent) : QObject(parent) {}

QObject* PageRules::model() const {
    return model_.data();
}

void PageRules::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    disconnect(detail_);
    disconnect(cards_);
    model_ = typed;
    if (typed) {
        detail_ = connect(typed, &PorvalisModel::detailChanged, this, &PageRules::pageChanged);
        // A catalog reload may drop the app on show, or bring it back.
        cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &PageRules::pageChanged);
    }
    emit modelChanged();
    emit pageChanged();
}

bool PageRules::showsDetail() const {
    if (!model_) return false;
    const auto& detail = model_->detail();
    return page(detail, detail && model_->card(*detail).has_value()) == Page::detail;
}

bool PageRules::onDetail() const {
    return model_ && model_->detail().has_value();
}

bool PageRules::stepBack() const {
    if (!model_) return false;
    switch (escape(model_->shot(), model_->detail())) {
        case Escape::closeViewer:
            model_->setShot(std::nullopt);
            return true;
        case Escape::leaveDetail:
            model_->setDetail(std::nullopt);
            return true;
        case Escape::nothing:
            return false;
    }
    return false;
}

}  // namespace porvalis
