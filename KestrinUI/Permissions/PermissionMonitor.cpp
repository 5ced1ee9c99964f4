#include "PermissionMonitor.h"

#include <QGuiApplication>

#include "KestrinKit/Permissions/GrantMemory.h"
#include "KestrinKit/Storage/TestHost.h"
#include "PermissionSettings.h"

namespace kestrin::ui {

PermissionMonitor::PermissionMonitor(Permission permission, Check check, std::optional<Memory> memory,
                                     MonitorClock& clock, QObject* parent)
    : QObject(parent), permission_(std::move(permission)), memory_(std::move(memory)), clock_(clock) {
    check_ = check ? std::move(check) : Check([id = permission_.id] { return liveCheck(id); });
    granted_ = check_();
    if (memory_) GrantMemory::record(permission_.id, granted_, memory_->defaults, memory_->domain);
    watch_.granted = granted_;
    arm();
}

PermissionMonitor::~PermissionMonitor() = default;

void PermissionMonitor::setGranted(bool granted) {
    if (granted == granted_) return;
    granted_ = granted;
    emit grantedChanged();
}

void PermissionMonitor::refresh() {
    const bool now = check_();
    setGranted(now);
    if (memory_) GrantMemory::record(permission_.id, now, memory_->defaults, memory_->domain);
    const auto change = watch_.update(now);
    if (change && onChange) onChange(*change);
    arm();
}

void PermissionMonitor::request(const MacCalls& calls) {
    calls.open(PermissionSettings::settingsURL(permission_.id));
}

bool PermissionMonitor::takeLost() {
    if (!memory_) return false;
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
    clock_.after(trustDelay, this, [this] { refresh(); });
}

void PermissionMonitor::arm() {
    if (granted_) {
        repeat_.reset();
    } else if (!repeat_) {
        repeat_ = clock_.repeat(pollInterval, [this] { refresh(); });
    }
}

}  // namespace kestrin::ui
