#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QQmlEngine;

namespace porvalis::test {

// A real model over scratch folders for the status menu's Qt Quick tests, with recording system
// calls, a manual scheduler and a background queue that runs when the test settles it. The catalog
// holds "Tally", "Lumen" and "Quill" (ids com.quellmark.kestrin.<lower-case name>).
class FakeTrayPort;

class MenuWorld : public QObject {
    Q_OBJECT

public:
    MenuWorld();
    ~MenuWorld() override;

    // A fresh model; the previous one and its folders are gone.
    Q_INVOKABLE QObject* makeModel();
    // Installs the app in the install root, running or not, and rescans.
    Q_INVOKABLE void install(const QString& name, bool running);
    // The app's update: "available", "downloading", "installing", or "" for none.
    Q_INVOKABLE void setUpdate(const QString& name, const QString& state);
    // An install of the app is downloading, as the only member of the running batch.
    Q_INVOKABLE void setInstalling(const QString& name);
    Q_INVOKABLE void setCheckState(bool checking, bool failed);
    Q_INVOKABLE QString confirmId() const;
    Q_INVOKABLE void settle();
    Q_INVOKABLE QStringList recorded() const;
    Q_INVOKABLE void clearRecorded();
    // A status controller over the model and a fake tray with a host, in `engine`.
    void setEngine(QQmlEngine* engine) { engine_ = engine; }
    Q_INVOKABLE void makeStatusController();
    // The status item is shown.
    Q_INVOKABLE bool itemShown() const;
    // The full id of a catalog app.
    Q_INVOKABLE static QString idOf(const QString& name);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QQmlEngine* engine_ = nullptr;
};

}  // namespace porvalis::test
