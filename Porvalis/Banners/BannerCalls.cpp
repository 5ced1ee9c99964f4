#include "Porvalis/Banners/BannerCalls.h"

#include <algorithm>
#include <chrono>

#include "KestrinUI/Core/QtText.h"
#include "Porvalis/Banners/EmptyFilterNotice.h"
#include "Porvalis/Banners/OtherCopyTexts.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;

using kestrin::ui::qtText;

const char* actionName(EmptyFilterNotice::Action action) {
    switch (action) {
        case EmptyFilterNotice::Action::showAll:
            return "showAll";
        case EmptyFilterNotice::Action::checkAgain:
            return "checkAgain";
        case EmptyFilterNotice::Action::none:
            break;
    }
    return "";
}

}  // namespace

BannerCalls::BannerCalls(QObject* parent) : QObject(parent) {}

QObject* BannerCalls::model() const {
    return model_;
}

void BannerCalls::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = typed;
    if (model_) {
        for (auto signal : {&PorvalisModel::otherCopiesChanged, &PorvalisModel::otherCopyRefusedChanged,
                            &PorvalisModel::copiesChanged, &PorvalisModel::cardsChanged,
                            &PorvalisModel::filterChanged, &PorvalisModel::checkingUpdatesChanged,
                            &PorvalisModel::updatesFailedChanged, &PorvalisModel::updatesCheckedAtChanged}) {
            connect(model_, signal, this, &BannerCalls::changed);
        }
    }
    emit modelChanged();
    emit changed();
}

QVariantMap BannerCalls::newer() const {
    return {{"text", qtText(Hub::bannerNewer())}, {"button", qtText(Hub::bannerUpdate())}};
}

QVariantList BannerCalls::otherCopies() const {
    QVariantList list;
    if (!model_) return list;
    for (const auto& [id, copy] : model_->otherCopies()) {
        list.append(QVariantMap{{"id", qtText(id)}, {"path", QString::fromStdString(copy.url.string())}});
    }
    return list;
}

QVariantMap BannerCalls::otherCopy() const {
    if (!model_) return {};
    const auto key = appId_.toStdString();
    const std::filesystem::path url = path_.toStdString();
    const auto& others = model_->otherCopies();
    const auto stray = std::find_if(others.begin(), others.end(), [&](const auto& other) {
        return other.first == key && other.second.url == url;
    });
    if (stray == others.end()) return {};
    const auto card = model_->card(key);
    const auto kept = model_->installedCopy(key);
    const auto texts = OtherCopyTexts::make(card ? std::optional(card->row.name) : std::nullopt,
                                            stray->second, kept ? kept->folderName() : "",
                                            model_->otherCopyRefused().contains(url.string()));
    return {{"title", qtText(texts.title)},
            {"detail", qtText(texts.detail)},
            {"reveal", qtText(Hub::buttonShowInFinder())},
            {"trash", qtText(Hub::otherCopyTrash())}};
}

QVariantMap BannerCalls::emptyFilter() const {
    if (!model_) return {};
    const auto notice =
        EmptyFilterNotice::make(model_->filter(), model_->checkingUpdates(), model_->updatesFailed(),
                                model_->updatesCheckedAt(), std::chrono::system_clock::now());
    return {{"symbol", qtText(notice.symbol)},
            {"title", qtText(notice.title)},
            {"line", qtText(notice.line)},
            {"action", QString::fromLatin1(actionName(notice.action))},
            {"actionTitle", qtText(EmptyFilterNotice::actionTitle(notice.action))}};
}

void BannerCalls::updatePorvalis() const {
    if (model_ && model_->system().checkPorvalisUpdates) model_->system().checkPorvalisUpdates();
}

void BannerCalls::reveal() const {
    if (model_) model_->system().mac.revealPath(path_.toStdString());
}

void BannerCalls::trashOtherCopy() {
    QMetaObject::invokeMethod(
        this,
        [this, id = appId_.toStdString(), url = std::filesystem::path(path_.toStdString())] {
            if (model_) model_->trashOtherCopy(id, url);
        },
        Qt::QueuedConnection);
}

void BannerCalls::showAll() const {
    if (model_) model_->setFilter(GridLogic::Filter::all);
}

void BannerCalls::checkAgain() {
    if (model_) model_->checkEverythingNow();
}

}  // namespace porvalis
