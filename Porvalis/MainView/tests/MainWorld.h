#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace porvalis::test {

// A real model over scratch folders for the main view's Qt Quick tests and screenshots, with
// recording system calls, a manual scheduler and a background queue that runs when the test
// settles it. The catalog holds thirteen published apps, one per accent, none installed; the product is
// "Porvalis" with the support address "help@quellmark.example".
class MainWorld : public QObject {
    Q_OBJECT

public:
    MainWorld();
    ~MainWorld() override;

    // A fresh model; the previous one and its folders are gone.
    Q_INVOKABLE QObject* makeModel();
    // The catalog's ids, in order.
    Q_INVOKABLE QStringList ids() const;
    // Puts the cards into mixed states: installed, with updates, installing, failed, just
    // installed, open-only and untouched ones.
    Q_INVOKABLE void mixStates();
    // Installs sealed copies of the first `count` apps.
    Q_INVOKABLE void installFirst(int count);
    // Renames the app `id` in the catalog.
    Q_INVOKABLE void rename(const QString& id, const QString& name);
    // Drops the app `id` from the catalog, as a reload might.
    Q_INVOKABLE void drop(const QString& id);
    // A real sealed copy of the first app in the install root and another in the root's folder
    // `folder`, found by a rescan: the other-copy banner shows.
    Q_INVOKABLE void addOtherCopy(const QString& folder);
    Q_INVOKABLE void settle();
    Q_INVOKABLE QStringList recorded() const;
    Q_INVOKABLE void clearRecorded();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::test
