#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis::test {

// A real model over scratch folders for the views' Qt Quick tests, with recording system calls,
// a manual scheduler and a background queue that runs when the test settles it. The catalog holds
// "tally" and "lumen".
class ViewWorld : public QObject {
    Q_OBJECT

public:
    static constexpr const char* tally = "com.quellmark.kestrin.tally";
    static constexpr const char* lumen = "com.quellmark.kestrin.lumen";

    // A fresh model; the previous one and its folders are gone.
    Q_INVOKABLE QObject* makeModel();
    // Installs tally in the install root and a second copy in the root's folder `folder`, rescans.
    Q_INVOKABLE QString addOtherCopy(const QString& folder);
    // Installs tally in the install root and rescans.
    Q_INVOKABLE void installTally();
    Q_INVOKABLE bool tallyInstalled() const;
    // The next move to the Trash fails.
    Q_INVOKABLE void refuseTrash();
    Q_INVOKABLE void settle();
    Q_INVOKABLE QStringList recorded() const;
    Q_INVOKABLE void clearRecorded();
    Q_INVOKABLE void setFilter(const QString& raw);
    // `checkedAt` in milliseconds since the epoch; negative: never checked.
    Q_INVOKABLE void setCheckState(bool checking, bool failed, double checkedAt);
    // Sets the model's confirmation from {kind: "remove"|"updateRunning"|"updateAll", id, running,
    // others}; kind "" clears it.
    Q_INVOKABLE void setConfirm(const QVariantMap& confirmation);
    Q_INVOKABLE QString confirmId() const;
    Q_INVOKABLE QString filter() const;
    // When the last update check ended, in milliseconds since the epoch; -1: never.
    Q_INVOKABLE double checkedAt() const;

    ViewWorld();
    ~ViewWorld() override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::test
