#pragma once
#include <QObject>
#include <QString>
#include <string>

#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/Logger.h"

namespace porvalis {

// The settings window's tab, remembered across launches in the application's defaults under
// "settings.tab": a stored "about" opens About, anything else or nothing opens General. Every
// choice of a tab is written at once; the value read at start is not written back. Main thread.
class SettingsSelection : public QObject {
    Q_OBJECT
    // "general" or "about"; writing any other text changes nothing.
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)

public:
    // `defaults` is the application's store (a copy reads and writes the same files), `domain` its
    // domain, also the log's subsystem.
    SettingsSelection(platform::Defaults defaults, std::string domain, QObject* parent = nullptr);

    QString tab() const { return tab_; }
    void setTab(const QString& raw);

signals:
    void tabChanged();

private:
    platform::Defaults defaults_;
    std::string domain_;
    platform::Logger log_;
    QString tab_;
};

}  // namespace porvalis
