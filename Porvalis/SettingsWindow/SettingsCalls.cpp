#include "Porvalis/SettingsWindow/SettingsCalls.h"

#include <QUrl>
#include <QVariantList>

#include "KestrinUI/AppContext/AppContext.h"
#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/SettingsWindow/HubNotesCard.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace Hub = kestrin::Copy::Porvalis;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

SettingsCalls::SettingsCalls(QObject* parent)
    : QObject(parent), version_(q(HubNotesCard::runningVersion(platform::Bundle::main()))) {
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
    return model_ ? q(model_->context().product().name) : QString();
}

QString SettingsCalls::installRoot() const {
    return model_ ? QString::fromStdString(model_->setup().root.string()) : QString();
}

QVariantMap SettingsCalls::texts() const {
    return {
        {"title", q(Hub::settingsTitle())},
        {"installsTo", q(Hub::settingsInstallsTo())},
        {"showInFinder", q(Hub::buttonShowInFinder())},
        {"checkOnOpen", q(Hub::settingsCheckOnOpen())},
        {"autoUpdateApps", q(Hub::settingsAutoUpdateApps())},
        {"autoUpdateAppsNote", q(Hub::settingsAutoUpdateAppsNote())},
        {"showInMenuBar", q(Hub::settingsShowInMenuBar())},
        {"aboutLine", q(Hub::settingsAboutLine())},
        {"privacy", q(Hub::settingsPrivacy())},
    };
}

QVariantMap SettingsCalls::notes() const {
    if (!model_) return {};
    const auto card = HubNotesCard::make(model_->catalog().hub, version_.toStdString());
    if (!card) return {};
    QVariantList notes;
    for (const auto& note : card->notes) notes.append(q(note));
    return {{"heading", q(card->heading)}, {"notes", notes}};
}

QString SettingsCalls::menuBarDetail(bool on) const {
    return q(Hub::settingsShowInMenuBarNote(on));
}

void SettingsCalls::revealRoot() const {
    if (!model_ || !model_->system().mac.reveal) return;
    model_->system().mac.reveal({QUrl::fromLocalFile(QString::fromStdString(model_->setup().root.string()))});
}

void SettingsCalls::checkPorvalisUpdates() const {
    if (model_ && model_->system().checkPorvalisUpdates) model_->system().checkPorvalisUpdates();
}

}  // namespace porvalis
