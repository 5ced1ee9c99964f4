#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "Porvalis/tests/support/QmlWorld.h"

namespace porvalis::test {

// The main view's world, for its tests and screenshots. The catalog holds thirteen published apps,
// one per accent, none installed; the product is "Porvalis" with the support address
// "help@quellmark.example".
class MainWorld : public QmlWorld {
    Q_OBJECT

public:
    MainWorld();
    ~MainWorld() override;

    // The catalog's ids, in order.
    Q_INVOKABLE QStringList ids() const;
    // Puts the cards into mixed states: installed, with updates, installing, failed, just
    // installed, open-only and untouched ones.
    Q_INVOKABLE void mixStates();
    // Installs sealed copies of the first `count` apps.
    Q_INVOKABLE void installFirst(int count);
    // The hub started again while the first app, which it installed, kept running: a sealed copy of
    // it in the install root, running, that the model has not scanned yet.
    Q_INVOKABLE void leaveFirstRunning();
    // An update to `version` is available for the app `id`.
    Q_INVOKABLE void setUpdate(const QString& id, const QString& version);
    // Renames the app `id` in the catalog.
    Q_INVOKABLE void rename(const QString& id, const QString& name);
    // Drops the app `id` from the catalog, as a reload might.
    Q_INVOKABLE void drop(const QString& id);
    // The first run without the maker's site: the shipped catalog, none of its apps published
    // yet, and the catalog's check failed.
    Q_INVOKABLE void offline();
    // A real sealed copy of the first app in the install root and another in the root's folder
    // `folder`, found by a rescan: the other-copy banner shows.
    Q_INVOKABLE void addOtherCopy(const QString& folder);
    // A sealed copy of the first app in the install root that other users can change, found by a
    // rescan: its card refuses it for good.
    Q_INVOKABLE void refuseFirst();
    // Places that stop answering, as a user meets them: the first app's copy, refused for good, in a
    // folder that no longer answers; the third app's install meeting something under its name in the
    // install root that does not answer; a Downloads folder, a space in its path, that does not
    // answer.
    Q_INVOKABLE void silencePlaces();
    // Opens the app `id` as the card's Open does, and settles what follows.
    Q_INVOKABLE void open(const QString& id);
    // What each clipboard holds: the one Ctrl+V pastes, and the X primary selection, which a middle
    // click pastes.
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE QString middleClickText() const;

private:
    ScratchModel& renew() override;
    // Sealed copies of `ids` in the install root, found by a rescan.
    void addCopies(const std::vector<std::string>& ids);

    std::unique_ptr<ScratchModel> parts_;
};

}  // namespace porvalis::test
