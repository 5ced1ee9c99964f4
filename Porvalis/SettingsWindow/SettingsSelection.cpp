/*
 * Keeps the settings tab and its stored value together: the constructor reads the store once, and
 * setTab() checks the text, writes it and then signals a real change. A std::system_error from the
 * store is logged and goes no further, so the tab still switches when it cannot be remembered.
 */
#include "Porvalis/SettingsWindow/SettingsSelection.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinUI/Settings/SettingsTab.h"

namespace porvalis {
namespace {

using kestrin::ui::SettingsTab;
namespace Tabs = kestrin::ui::SettingsTabs;

}  // namespace

// Members are initialised in the header's order, so log_ reads domain_ after the argument has
// moved into it. tab_ starts at general, which stands if the read throws.
SettingsSelection::SettingsSelection(platform::Defaults defaults, std::string domain, QObject* parent)
    : QObject(parent),
      defaults_(std::move(defaults)),
      domain_(std::move(domain)),
      log_(domain_, "settings"),
      tab_(Tabs::raw(SettingsTab::general)) {
    try {
        const auto stored = defaults_.string(domain_, Tabs::storageKey);
        if (stored && Tabs::fromRaw(QString::fromStdString(*stored)) == SettingsTab::about)
            tab_ = Tabs::raw(SettingsTab::about);
    } catch (const std::system_error& error) {
        log_.error("reading the settings tab failed: {}", error.what());
    }
}

void SettingsSelection::setTab(const QString& raw) {
    const auto tab = Tabs::fromRaw(raw);
    if (!tab) return;
    // Written at once, equal or not, so that the choice outlives a window closed right after it.
    try {
        defaults_.set(domain_, Tabs::storageKey, raw.toStdString());
    } catch (const std::system_error& error) {
        log_.error("writing the settings tab failed: {}", error.what());
    }
    if (tab_ == raw) return;
    tab_ = raw;
    emit tabChanged();
}

}  // namespace porvalis
