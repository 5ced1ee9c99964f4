#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "tests/support/HungMount.h"
#include "tests/support/PlaceTrap.h"

class QQmlEngine;

namespace porvalis::test {

class ScratchModel;

// What every view's Qt Quick tests reach as the context property `world`: a fresh real model per
// test (a `ScratchModel`), its work run on demand and its system calls read back. Each view's world
// adds its own catalog and helpers. Main thread, which is the window's: the test that makes it call
// the file system on a place of the model's user (support::PlaceTrap) fails.
class QmlWorld : public QObject {
    Q_OBJECT

public:
    QmlWorld();

    // A fresh model; the previous one and its folders are gone.
    Q_INVOKABLE QObject* makeModel();
    Q_INVOKABLE void settle();
    // Rescans and settles, as a started hub has scanned its installed copies.
    Q_INVOKABLE void scan();
    Q_INVOKABLE QStringList recorded() const;
    Q_INVOKABLE void clearRecorded();
    // Whether a program takes the links and folders the model's calls are asked to open.
    Q_INVOKABLE void setOpens(bool opens);
    // The id of the model's confirmation; empty when none.
    Q_INVOKABLE QString confirmId() const;
    // Moves the app's installed copy, as the model knows it, icon and all, onto a mount that does not
    // answer, as a copy whose folder stopped answering after the scan found it (a network mount whose
    // server went away). False where no FUSE file system can be mounted. Until endHang or the next
    // model.
    Q_INVOKABLE bool hangCopy(const QString& id);
    // Has the hub's layer (PlaceReader::live) wait on the hung folder of hangCopy past its bound, on a
    // thread of its own: from then on, until endHang, the layer says that the folder and what it
    // holds do not answer.
    Q_INVOKABLE void outwaitHang();
    Q_INVOKABLE void endHang();

    // When an engine for the tests is made, before its tests run: image providers, the window icon.
    virtual void engineAvailable(QQmlEngine& engine);

    ~QmlWorld() override;

protected:
    // Drops the world's current parts, then makes them afresh around a new scratch model.
    virtual ScratchModel& renew() = 0;
    // The scratch model of the last makeModel.
    ScratchModel& scratch() const;

private:
    support::PlaceTrap trap_;
    ScratchModel* scratch_ = nullptr;
    std::unique_ptr<support::HungMount> hung_;
};

}  // namespace porvalis::test
