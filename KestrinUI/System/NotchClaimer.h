#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>

#include "KestrinUI/System/NotchBus.h"

namespace kestrin::ui {

// Tells the family's other apps that this one holds the notch, answers their queries while it
// does, and hears theirs. Another app's claim or release counts only when the process id in its
// text is the one the bus reports for its sender; a claimant leaving the bus counts as its release.
class NotchClaimer {
public:
    explicit NotchClaimer(NotchBus& bus, qint64 processId);
    // Gives the notch back while it is held, so a crashed-out owner leaves no stale claim.
    ~NotchClaimer();
    NotchClaimer(const NotchClaimer&) = delete;
    NotchClaimer& operator=(const NotchClaimer&) = delete;

    // Posts a claim or a release on a change; the same value again posts nothing.
    void setClaimed(bool claimed);
    bool claimed() const { return claimed_; }
    // Asks who holds the notch; holders answer with claims.
    void query();

    // Another app took the notch (told once per claimant until it lets go) or let it go.
    std::function<void(qint64 pid)> onClaim;
    std::function<void(qint64 pid)> onRelease;

private:
    void receive(const NotchMessage& message);
    void vanished(const QString& sender);
    void forget(const QString& sender);

    NotchBus& bus_;
    QString text_;
    bool claimed_ = false;
    std::map<QString, qint64> claimants_;  // by unique bus name
};

}  // namespace kestrin::ui
