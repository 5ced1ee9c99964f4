#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// What the settings window's view reads from the model and the calls its rows make: the
// install root, the release-notes card of the running version and the model's system calls
// as the kit's rows reach them. Main thread.
class SettingsCalls : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    // The running version the notes card looks for; the main bundle's unless set.
    Q_PROPERTY(QString version MEMBER version_ NOTIFY notesChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY modelChanged)
    // The install root's path.
    Q_PROPERTY(QString installRoot READ installRoot NOTIFY modelChanged)
    // {heading, notes} of the release-notes card; empty when it does not show.
    Q_PROPERTY(QVariantMap notes READ notes NOTIFY notesChanged)
    // The model's `system.mac`; none without a model.
    Q_PROPERTY(kestrin::ui::MacCallsHandle* macCalls READ macCalls NOTIFY macCallsChanged)

public:
    explicit SettingsCalls(QObject* parent = nullptr);
    ~SettingsCalls() override;

    QString productName() const;
    QString installRoot() const;
    QVariantMap notes() const;
    kestrin::ui::MacCallsHandle* macCalls() const { return macCalls_.get(); }

    // The detail of "Show Porvalis in the menu bar" for the switch's state.
    Q_INVOKABLE QString menuBarDetail(bool on) const;
    // Shows the install root selected in the file manager.
    Q_INVOKABLE void revealRoot() const;
    // The user's check for a newer Porvalis, with the self-updater's windows.
    Q_INVOKABLE void checkPorvalisUpdates() const;

signals:
    void notesChanged();
    void macCallsChanged();

private:
    QString version_;
    std::unique_ptr<kestrin::ui::MacCallsHandle> macCalls_;
};

}  // namespace porvalis
