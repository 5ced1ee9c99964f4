#include "Porvalis/SettingsWindow/SettingsCalls.h"

#include <QUrl>
#include <QVariantList>

#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/SettingsWindow/HubNotesCard.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;

using kestrin::ui::qtText;

}  // namespace

SettingsCalls::SettingsCalls(QObject* parent)
    : QObject(parent), version_(qtText(HubNotesCard::runningVersion(platform::Bundle::main()))) {
    connect(this, &SettingsCalls::modelChanged, this, &SettingsCalls::notesChanged);
}

SettingsCalls::~SettingsCalls() = default;

QObject* SettingsCalls::model() const {
    return model_.data();
}

void SettingsCalls::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = typed;
    macCalls_ = typed ? std::make_unique<kestrin::ui::MacCallsHandle>(typed->system().mac) : nullptr;
    if (model_) connect(model_, &PorvalisModel::catalogLoaded, this, &SettingsCalls::notesChanged);
    emit modelChanged();
}

QString SettingsCalls::productName() const {
    return model_ ? qtText(model_->context().product().name) : QString();
}

QString SettingsCalls::installRoot() const {
    return model_ ? QString::fromStdString(model_->setup().root.string()) : QString();
}

QVariantMap SettingsCalls::texts() const {
    return {
        {"title", qtText(Hub::settingsTitle())},
        {"installsTo", qtText(Hub::settingsInstallsTo())},
        {"showInFinder", qtText(Hub::buttonShowInFinder())},
        {"checkOnOpen", qtText(Hub::settingsCheckOnOpen())},
        {"autoUpdateApps", qtText(Hub::settingsAutoUpdateApps())},
        {"autoUpdateAppsNote", qtText(Hub::settingsAutoUpdateAppsNote())},
        {"showInMenuBar", qtText(Hub::settingsShowInMenuBar())},
        {"aboutLine", qtText(Hub::settingsAboutLine())},
        {"privacy", qtText(Hub::settingsPrivacy())},
    };
}

QVariantMap SettingsCalls::notes() const {
    if (!model_) return {};
    const auto card = HubNotesCard::make(model_->catalog().hub, version_.toStdString());
    if (!card) return {};
    QVariantList notes;
    for (const auto& note : card->notes) notes.append(qtText(note));
    return {{"heading", qtText(card->heading)}, {"notes", notes}};
}

QString SettingsCalls::menuBarDetail(bool on) const {
    return qtText(Hub::settingsShowInMenuBarNote(on));
}

void SettingsCalls::revealRoot() const {
    if (model_) model_->system().mac.revealPath(model_->setup().root);
}

void SettingsCalls::checkPorvalisUpdates() const {
    if (model_ && model_->system().checkPorvalisUpdates) model_->system().checkPorvalisUpdates();
}

}  // namespace porvalis
