#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

#include "Porvalis/tests/support/QmlWorld.h"

namespace porvalis::test {

// The views' world: the catalog holds "tally" and "lumen".
class ViewWorld : public QmlWorld {
    Q_OBJECT

public:
    static constexpr const char* tally = "com.quellmark.kestrin.tally";
    static constexpr const char* lumen = "com.quellmark.kestrin.lumen";

    // Installs tally in the install root and a second copy in the root's folder `folder`, rescans.
    Q_INVOKABLE QString addOtherCopy(const QString& folder);
    // Installs tally in the install root and rescans.
    Q_INVOKABLE void installTally();
    Q_INVOKABLE bool tallyInstalled() const;
    // The next move to the Trash fails.
    Q_INVOKABLE void refuseTrash();
    Q_INVOKABLE void setFilter(const QString& raw);
    // `checkedAt` in milliseconds since the epoch; negative: never checked.
    Q_INVOKABLE void setCheckState(bool checking, bool failed, double checkedAt);
    // Sets the model's confirmation from {kind: "remove"|"updateRunning"|"updateAll", id, running,
    // others}; kind "" clears it.
    Q_INVOKABLE void setConfirm(const QVariantMap& confirmation);
    Q_INVOKABLE QString filter() const;
    // When the last update check ended, in milliseconds since the epoch; -1: never.
    Q_INVOKABLE double checkedAt() const;

    ViewWorld();
    ~ViewWorld() override;

private:
    ScratchModel& renew() override;

    std::unique_ptr<ScratchModel> parts_;
};

}  // namespace porvalis::test
