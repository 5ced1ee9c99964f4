#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "Porvalis/tests/support/QmlWorld.h"

namespace porvalis::test {

// The settings window's world: the selection over the model's defaults, and a catalog whose hub
// entry the test sets; the product is "Porvalis" with its site "https://quellmark.example" and the
// support address "help@quellmark.example".
class SettingsWorld : public QmlWorld {
    Q_OBJECT

public:
    // The selection over the current model's defaults, made on first use after makeModel.
    Q_INVOKABLE QObject* selection();
    // The text stored under "settings.tab"; empty when none.
    Q_INVOKABLE QString storedTab() const;
    // Loads a catalog whose hub entry has one release of `version` with `notes`.
    Q_INVOKABLE void setHubRelease(const QString& version, const QStringList& notes);
    // The home folder's Applications folder.
    Q_INVOKABLE QString homeApplications() const;
    // Until the world goes, xdg-email and xdg-open find no program for what they are given, as on a
    // computer without a mail program: they say so and exit 3.
    Q_INVOKABLE void withoutOpeners();

    // The header and the About tab show the application's window icon: the hub's mark, as at launch.
    void engineAvailable(QQmlEngine& engine) override;

    SettingsWorld();
    ~SettingsWorld() override;

private:
    struct Parts;
    ScratchModel& renew() override;

    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::test
