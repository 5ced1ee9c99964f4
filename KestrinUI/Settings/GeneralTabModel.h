#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "KestrinUI/System/LoginItem.h"

namespace kestrin::ui {

// The General tab's open-at-login state over the environment's system calls. The status is read
// when the tab comes on screen (only when the switch is offered) and after every change, never
// polled; each read and change answers later, as the copy is read off the main thread, and the
// state shown is the last answer. Main thread.
class GeneralTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kestrin::ui::MacCallsHandle* calls READ calls WRITE setCalls NOTIFY callsChanged)
    Q_PROPERTY(bool offersLoginItem MEMBER offersLoginItem_ NOTIFY offersLoginItemChanged)
    // On for `on` and `needsApproval`; off for `off` and before the first read.
    Q_PROPERTY(bool loginOn READ loginOn NOTIFY loginChanged)
    Q_PROPERTY(bool needsApproval READ needsApproval NOTIFY loginChanged)
    // The failure line after a change that failed, unless the note says why; empty otherwise.
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginChanged)
    // Why the entry does not start this copy, or cannot be made to; empty when there is nothing to say.
    Q_PROPERTY(QString loginNote READ loginNote NOTIFY loginChanged)

public:
    using QObject::QObject;

    MacCallsHandle* calls() const { return calls_; }
    void setCalls(MacCallsHandle* calls);
    std::optional<LoginItem::State> login() const { return login_; }
    bool loginOn() const;
    bool needsApproval() const;
    QString loginError() const { return loginError_.value_or(QString()); }
    QString loginNote() const;

    // The tab came on screen.
    Q_INVOKABLE void appear();
    // The switch was turned; the thrown error itself is neither shown nor kept, and a refusal the
    // note explains (LoginItem::CopyOthersCanChange) leaves no failure line.
    Q_INVOKABLE void setLoginOn(bool on);
    Q_INVOKABLE void openLoginItems() const;

signals:
    void callsChanged();
    void offersLoginItemChanged();
    void loginChanged();

private:
    const MacCalls& system() const;
    // Asks for the state, which comes in with loginChanged.
    void readLogin();
    QPointer<MacCallsHandle> calls_;
    bool offersLoginItem_ = false;
    std::optional<LoginItem::State> login_;
    std::optional<QString> loginError_;
};

}  // namespace kestrin::ui
