#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "KestrinKit/Permissions/GrantWatch.h"
#include "KestrinKit/Permissions/Permission.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/System/MacCalls.h"
#include "Platform/Defaults/Defaults.h"

namespace kestrin::ui {

// Watches one privacy permission: whether it is on now, when it flips, and whether a grant seen in
// an earlier run has since been taken away. While the permission is off it checks once a second;
// once on, only a trust change or an explicit refresh notices a loss. Main thread only.
class PermissionMonitor : public QObject {
    Q_OBJECT
    // Writing changes only the shown value until the next refresh.
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY grantedChanged)
public:
    using Check = std::function<bool()>;
    // Where grants are remembered: a domain of the defaults.
    struct Memory {
        platform::Defaults& defaults;
        std::string domain;
    };

    static constexpr std::chrono::milliseconds pollInterval{1000};
    static constexpr std::chrono::milliseconds trustDelay{400};

    // No check means the live one for the permission's identifier; no memory remembers nothing.
    PermissionMonitor(Permission permission, Check check = {}, std::optional<Memory> memory = std::nullopt,
                      std::shared_ptr<Scheduler> scheduler = QtScheduler::shared(),
                      QObject* parent = nullptr);
    ~PermissionMonitor() override;

    const Permission& permission() const { return permission_; }
    bool granted() const { return granted_; }
    void setGranted(bool granted);
    bool polling() const { return poll_.has_value(); }

    // Told when the grant flips between two observations.
    std::function<void(GrantWatch::Change)> onChange;

    void refresh();
    // Opens the permission's settings pane through `calls`; nothing on this platform prompts.
    void request(const MacCalls& calls = LiveMacCalls::shared());
    // True once after a remembered grant is found switched off.
    bool takeLost();

    // The live check by identifier: accessibility and screen recording hold on X11, where grabs,
    // injected input and screen reads need no grant, and not elsewhere (Wayland's portals ask at
    // each use and show no lasting grant); full disk access holds, there being no such restriction
    // outside a sandbox; anything else never holds.
    static bool liveCheck(std::string_view id);

public slots:
    // The system says trust settings changed: one refresh a moment later, for every call.
    void trustChanged();

signals:
    void grantedChanged();

private:
    void arm();
    // Runs `work` after `delay` while this monitor lives.
    Scheduler::Handle later(std::chrono::milliseconds delay, void (PermissionMonitor::*work)());
    void poll();

    Permission permission_;
    Check check_;
    std::optional<Memory> memory_;
    std::shared_ptr<Scheduler> scheduler_;
    bool granted_ = false;
    GrantWatch watch_;
    std::optional<Scheduler::Handle> poll_;
};

}  // namespace kestrin::ui
