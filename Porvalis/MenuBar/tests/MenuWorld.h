#pragma once
#include <QString>
#include <memory>

#include "Porvalis/tests/support/QmlWorld.h"

namespace porvalis::test {

// The status menu's world. The catalog holds "Tally", "Lumen" and "Quill" (ids
// com.quellmark.kestrin.<lower-case name>); the product is "Porvalis".
class MenuWorld : public QmlWorld {
    Q_OBJECT

public:
    MenuWorld();
    ~MenuWorld() override;

    // Installs the app in the install root, running or not, and rescans.
    Q_INVOKABLE void install(const QString& name, bool running);
    // The app's installed copy counts only while its seal holds, as the scan counts a copy outside
    // the Applications folders, and has been changed since the rescan.
    Q_INVOKABLE void changeSealedCopy(const QString& name);
    // The app's update: "available", "downloading", "installing", or "" for none.
    Q_INVOKABLE void setUpdate(const QString& name, const QString& state);
    // The Applications folder stopped answering after the scan: every copy in it no longer answers.
    Q_INVOKABLE void silenceCopies();
    // An install of the app is downloading, as the only member of the running batch.
    Q_INVOKABLE void setInstalling(const QString& name);
    Q_INVOKABLE void setCheckState(bool checking, bool failed);
    // A status controller over the model and a fake tray with a host, in the tests' engine.
    Q_INVOKABLE void makeStatusController();
    // The status item is shown.
    Q_INVOKABLE bool itemShown() const;
    // The full id of a catalog app.
    Q_INVOKABLE static QString idOf(const QString& name);

    // The menu's header shows the application's window icon: here the hub's mark.
    void engineAvailable(QQmlEngine& engine) override;

private:
    struct Parts;
    ScratchModel& renew() override;

    std::unique_ptr<Parts> parts_;
    QQmlEngine* engine_ = nullptr;
};

}  // namespace porvalis::test
