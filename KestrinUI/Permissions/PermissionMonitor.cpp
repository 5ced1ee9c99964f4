/*
 * Keeps a permission's state in step with what check_ reports. The constructor takes the first
 * reading and arms the poll; each refresh takes another, updates the property, the memory and the
 * watch, then arms again. The poll is a chain of single delays, not a repeating timer, and poll_
 * holds the one that is pending.
 */
#include "PermissionMonitor.h"

#include <QGuiApplication>
#include <QPointer>

#include "KestrinKit/Permissions/GrantMemory.h"
#include "KestrinKit/Storage/TestHost.h"
#include "PermissionSettings.h"

namespace kestrin::ui {

PermissionMonitor::PermissionMonitor(Permission permission, Check check, std::optional<Memory> memory,
                                     std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent),
      permission_(std::move(permission)),
      memory_(std::move(memory)),
      scheduler_(std::move(scheduler)) {
    // The default check captures its own copy of the identifier, so it does not depend on this
    // object.
    check_ = check ? std::move(check) : Check([id = permission_.id] { return liveCheck(id); });
    granted_ = check_();
    if (memory_) GrantMemory::record(permission_.id, granted_, memory_->defaults, memory_->domain);
    // Starting the watch from the first reading keeps a permission that was already on from being
    // reported as a flip.
    watch_.granted = granted_;
    arm();
}

PermissionMonitor::~PermissionMonitor() {
    if (poll_) poll_->cancel();
}

void PermissionMonitor::setGranted(bool granted) {
    if (granted == granted_) return;
    granted_ = granted;
    emit grantedChanged();
}

void PermissionMonitor::refresh() {
    const bool now = check_();
    setGranted(now);
    if (memory_) GrantMemory::record(permission_.id, now, memory_->defaults, memory_->domain);
    // setGranted does not touch watch_, so a value written from outside is not taken for an
    // observation.
    const auto change = watch_.update(now);
    if (change && onChange) onChange(*change);
    arm();
}

void PermissionMonitor::request(const MacCalls& calls) {
    calls.open(PermissionSettings::settingsURL(permission_.id));
}

bool PermissionMonitor::takeLost() {
    if (!memory_) return false;
    // Checks afresh instead of using granted_, which may hold a written value.
    return GrantMemory::takeLost(permission_.id, check_(), memory_->defaults, memory_->domain);
}

bool PermissionMonitor::liveCheck(std::string_view id) {
    if (id == "accessibility" || id == "screenRecording") {
        return QGuiApplication::platformName() == QLatin1String("xcb");
    }
    if (id == "fullDiskAccess") return !TestHost::noSystemPrompts();
    return false;
}

void PermissionMonitor::trustChanged() {
    later(trustDelay, &PermissionMonitor::refresh);
}

void PermissionMonitor::arm() {
    if (granted_) {
        if (poll_) poll_->cancel();
        // Emptying the handle lets a later loss start the poll again.
        poll_.reset();
    } else if (!poll_) {
        poll_ = later(pollInterval, &PermissionMonitor::poll);
    }
}

Scheduler::Handle PermissionMonitor::later(std::chrono::milliseconds delay,
                                           void (PermissionMonitor::*work)()) {
    return scheduler_->after(delay, [self = QPointer<PermissionMonitor>(this), work] {
        // The monitor may be destroyed before the delay ends, and then the work is skipped.
        if (self) (self.data()->*work)();
    });
}

// The next poll is asked for by the refresh, so a refresh in between keeps the poll's beat.
void PermissionMonitor::poll() {
    // This delay has run out. Were the handle kept, arm would take it for a pending poll and ask
    // for no other, and checking would stop after one round.
    poll_.reset();
    refresh();
}

}  // namespace kestrin::ui
