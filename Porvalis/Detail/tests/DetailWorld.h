#pragma once
#include <QString>
#include <memory>

#include "Porvalis/tests/support/QmlWorld.h"

namespace porvalis::test {

// The detail page's world, with downloads that wait until stopped. The catalog holds "tally" (points, two
// screenshots, three releases, older ones on the website), "lumen" (nothing but its facts, an unknown accent)
// and "solo" (one release).
class DetailWorld : public QmlWorld {
    Q_OBJECT

public:
    static constexpr const char* tally = "com.quellmark.kestrin.tally";
    static constexpr const char* lumen = "com.quellmark.kestrin.lumen";
    static constexpr const char* solo = "com.quellmark.kestrin.solo";

    DetailWorld();
    ~DetailWorld() override;

    // The system calls of the model's record, for `Environment.macCalls`.
    Q_INVOKABLE QObject* macCalls();
    // Installs the app at `version` in the install root and rescans.
    Q_INVOKABLE void install(const QString& id, const QString& version);
    // Installs the app in the install root, changes its program after its maker sealed it and rescans:
    // the hub refuses that copy. Its path, links resolved.
    Q_INVOKABLE QString installChanged(const QString& id);
    // Installs a second copy of tally in the root's folder `folder` and rescans; its path.
    Q_INVOKABLE QString addOtherCopy(const QString& folder);
    Q_INVOKABLE QString installedPath(const QString& id) const;
    Q_INVOKABLE void setUpdate(const QString& id, const QString& version);
    // The app's own update is downloading.
    Q_INVOKABLE void setUpdating(const QString& id);
    // "trash": the Trash refused the app; "nameTaken": `path` was in the way.
    Q_INVOKABLE void setFailure(const QString& id, const QString& kind, const QString& path);
    // The job's state by name ("downloading", "cancelled", …), "" for none.
    Q_INVOKABLE QString job(const QString& id) const;
    // Runs main-thread and background work until the job reaches `state`.
    Q_INVOKABLE bool waitForJob(const QString& id, const QString& state);
    // The screenshots' picture provider, as the application adds it.
    void engineAvailable(QQmlEngine& engine) override;

private:
    struct Parts;
    ScratchModel& renew() override;

    std::unique_ptr<Parts> parts_;
};

}  // namespace porvalis::test
