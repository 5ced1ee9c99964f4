#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace porvalis::test {

// A real model over scratch folders for the settings window's Qt Quick tests: recording system
// calls, the install root in the scratch home's Applications folder ("/Applications" counts as not
// writable), the selection over the model's defaults, and a catalog whose hub entry the test sets.
class SettingsWorld : public QObject {
    Q_OBJECT

public:
    // A fresh model and selection; the previous ones and their folders are gone.
    Q_INVOKABLE QObject* makeModel();
    // The selection over the current model's defaults, made on first use after makeModel.
    Q_INVOKABLE QObject* selection();
    // The text stored under "settings.tab"; empty when none.
    Q_INVOKABLE QString storedTab() const;
    // Loads a catalog whose hub entry has one release of `version` with `notes`.
    Q_INVOKABLE void setHubRelease(const QString& version, const QStringList& notes);
    // The home folder's Applications folder.
    Q_INVOKABLE QString homeApplications() const;
    Q_INVOKABLE QStringList recorded() const;
    Q_INVOKABLE void clearRecorded();

    SettingsWorld();
    ~SettingsWorld() override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::test
