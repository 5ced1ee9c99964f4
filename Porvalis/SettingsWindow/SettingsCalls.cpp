/*
 * Gives the settings view its texts from the current model and passes the user's actions on to it.
 * Without a model the model's getters return empty values and the actions do nothing, so QML may
 * bind before there is one. The running version is read once, at construction.
 */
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
    : ModelBridge(parent), version_(qtText(HubNotesCard::runningVersion(platform::Bundle::main()))) {
    // The assignment destroys the old handle and puts the new one, or null, in place before the
    // signal, so a binding that reads again gets the current pointer.
    follow({}, [this] {
        macCalls_ = model() ? std::make_unique<kestrin::ui::MacCallsHandle>(model()->system().mac) : nullptr;
        emit macCallsChanged();
    });
    // notes() builds its map from the catalog at each read, so a newly loaded catalog needs only
    // the signal.
    follow({&PorvalisModel::catalogLoaded}, [this] { emit notesChanged(); });
}

SettingsCalls::~SettingsCalls() = default;

QString SettingsCalls::productName() const {
    return model() ? qtText(model()->context().product().name) : QString();
}

QString SettingsCalls::installRoot() const {
    return model() ? QString::fromStdString(model()->setup().root.string()) : QString();
}

QVariantMap SettingsCalls::notes() const {
    if (!model()) return {};
    const auto card = HubNotesCard::make(model()->catalog().hub, version_.toStdString());
    if (!card) return {};
    QVariantList notes;
    for (const auto& note : card->notes) notes.append(qtText(note));
    return {{"heading", qtText(card->heading)}, {"notes", notes}};
}

QString SettingsCalls::menuBarDetail(bool on) const {
    return qtText(Hub::settingsShowInMenuBarNote(on));
}

void SettingsCalls::revealRoot() const {
    if (model()) model()->system().mac.revealPath(model()->setup().root);
}

void SettingsCalls::checkPorvalisUpdates() const {
    // The call itself may be unset even with a model, so both are tested.
    if (model() && model()->system().checkPorvalisUpdates) model()->system().checkPorvalisUpdates();
}

}  // namespace porvalis
