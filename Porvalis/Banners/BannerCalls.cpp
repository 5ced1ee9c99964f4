/*
 * Turns model state into the lists and maps that the banners and the empty-filter notice show, and
 * passes their button presses back to the model. Reads go one way: a model signal raises
 * changed(), and the getters then build fresh values from the model, with wording from
 * OtherCopyTexts, EmptyFilterNotice and the hub's copy. Nothing is cached here; the only state is
 * the app id and path that pick one stray copy. Each getter and call checks for a model first, so
 * without one the reads come back empty and the presses do nothing.
 */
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

using kestrin::ui::qtText;

// These strings are the contract with the QML side, which gets the action as text in
// emptyFilter(). The none case leaves the switch and shares the empty string after it.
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

BannerCalls::BannerCalls(QObject* parent) : ModelBridge(parent) {
    // One signal serves all the properties, so any of these model changes makes bindings read
    // every one of them again. A getter that starts to read further model state needs that state's
    // signal added here, or its text goes stale.
    follow({&PorvalisModel::otherCopiesChanged, &PorvalisModel::otherCopyRefusedChanged,
            &PorvalisModel::silentFoldersChanged, &PorvalisModel::copiesChanged, &PorvalisModel::cardsChanged,
            &PorvalisModel::filterChanged, &PorvalisModel::checkingUpdatesChanged,
            &PorvalisModel::updatesFailedChanged, &PorvalisModel::updatesSlowChanged,
            &PorvalisModel::updatesCheckedAtChanged},
           [this] { emit changed(); });
}

QVariantList BannerCalls::otherCopies() const {
    QVariantList list;
    if (!model()) return list;
    for (const auto& [id, copy] : model()->otherCopies()) {
        list.append(QVariantMap{{"id", qtText(id)}, {"path", QString::fromStdString(copy.url.string())}});
    }
    return list;
}

QVariantMap BannerCalls::otherCopy() const {
    if (!model()) return {};
    const auto key = appId_.toStdString();
    const std::filesystem::path url = path_.toStdString();
    // The id alone does not settle the match: the path must be equal too, and paths compare by
    // their elements, so "/a/b" and "/a/b/" differ.
    const auto& others = model()->otherCopies();
    const auto stray = std::find_if(others.begin(), others.end(), [&](const auto& other) {
        return other.first == key && other.second.url == url;
    });
    if (stray == others.end()) return {};
    const auto card = model()->card(key);
    const auto kept = model()->installedCopy(key);
    // Without a card the name is passed as nullopt and the stray's file stem stands in; without a
    // kept copy the place is an empty string. Refusals are looked up by path, not by app id.
    const auto texts = OtherCopyTexts::make(card ? std::optional(card->row.name) : std::nullopt,
                                            stray->second, kept ? kept->folderName() : "",
                                            model()->otherCopyRefused().contains(url.string()));
    return {{"title", qtText(texts.title)}, {"detail", qtText(texts.detail)}};
}

QVariantList BannerCalls::silentFolders() const {
    QVariantList list;
    if (!model()) return list;
    for (const auto& folder : model()->silentFolders()) {
        list.append(QVariantMap{{"title", qtText(kestrin::Copy::Porvalis::cardUnanswered(folder))},
                                {"detail", qtText(kestrin::Copy::Porvalis::lookupUnansweredDetail(folder))}});
    }
    return list;
}

QVariantMap BannerCalls::emptyFilter() const {
    if (!model()) return {};
    const auto notice = EmptyFilterNotice::make(model()->filter(), model()->checkingUpdates(),
                                                model()->updatesFailed(), model()->updatesCheckedAt(),
                                                std::chrono::system_clock::now(), model()->updatesSlow());
    return {{"symbol", qtText(notice.symbol)},
            {"title", qtText(notice.title)},
            {"line", qtText(notice.line)},
            {"action", QString::fromLatin1(actionName(notice.action))},
            {"actionTitle", qtText(EmptyFilterNotice::actionTitle(notice.action))}};
}

void BannerCalls::updatePorvalis() const {
    if (model() && model()->system().checkPorvalisUpdates) model()->system().checkPorvalisUpdates();
}

void BannerCalls::reveal() const {
    if (model()) model()->system().mac.revealPath(path_.toStdString());
}

void BannerCalls::trashOtherCopy() {
    // The id and path are copied at the press, so a later change of either property cannot
    // redirect the move. The model is checked when the queued call runs, and Qt drops the call if
    // this object is destroyed before then.
    QMetaObject::invokeMethod(
        this,
        [this, id = appId_.toStdString(), url = std::filesystem::path(path_.toStdString())] {
            if (model()) model()->trashOtherCopy(id, url);
        },
        Qt::QueuedConnection);
}

void BannerCalls::showAll() const {
    if (model()) model()->setFilter(GridLogic::Filter::all);
}

void BannerCalls::checkAgain() {
    if (model()) model()->checkEverythingNow();
}

}  // namespace porvalis
