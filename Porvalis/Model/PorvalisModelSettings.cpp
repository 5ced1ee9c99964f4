#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinUI/Core/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

bool PorvalisModel::readSetting(const char* key) const {
    // A key that is absent or holds anything but a Boolean reads as on.
    try {
        return context_->defaults().boolean(context_->bundleId(), key).value_or(true);
    } catch (const std::system_error& error) {
        log_.error("reading the setting {} failed: {}", key, error.what());
        return true;
    }
}

void PorvalisModel::writeSetting(const char* key, bool on) {
    try {
        context_->defaults().set(context_->bundleId(), key, on);
    } catch (const std::system_error& error) {
        log_.error("writing the setting {} failed: {}", key, error.what());
    }
}

void PorvalisModel::setCheckOnOpen(bool on) {
    publish(checkOnOpen_, on, &PorvalisModel::checkOnOpenChanged);
    writeSetting(checkOnOpenKey, on);
}

void PorvalisModel::setAutoUpdateApps(bool on) {
    publish(autoUpdateApps_, on, &PorvalisModel::autoUpdateAppsChanged);
    writeSetting(autoUpdateAppsKey, on);
    autoUpdateWritten_.clear();
    writeAutoUpdatePreferences();
}

void PorvalisModel::setShowInMenuBar(bool on) {
    // A program that stays in the menu bar no longer quits when its last job ends after the
    // window closed.
    if (on) quitWhenIdle_ = false;
    publish(showInMenuBar_, on, &PorvalisModel::showInMenuBarChanged);
    writeSetting(showInMenuBarKey, on);
    emit showInMenuBarAssigned(on);
    applyDockRule();
}

void PorvalisModel::applyDockRule() {
    const bool wanted = windowOpen_ || !showInMenuBar_;
    if (dockShown_ == wanted) return;
    dockShown_ = wanted;
    system_.showInDock(wanted);
}

void PorvalisModel::writeAutoUpdatePreferences() {
    for (const auto& row : catalog_.apps) {
        if (!row.id.starts_with(SystemCalls::familyPrefix) || openOnly_.contains(row.id) ||
            !installedCopy(row.id))
            continue;
        const auto written = autoUpdateWritten_.find(row.id);
        if (written != autoUpdateWritten_.end() && written->second == autoUpdateApps_) continue;
        // Counted as written once asked: a failed write waits for the next change or launch.
        system_.setAutoUpdate(row.id, autoUpdateApps_);
        autoUpdateWritten_.insert_or_assign(row.id, autoUpdateApps_);
    }
}

}  // namespace porvalis
