/*
 * Converts tabs to and from their raw text, for C++ as enum values and for QML as strings.
 */
#include "KestrinUI/Settings/SettingsTab.h"

#include <QStringList>
#include <QVariant>

namespace kestrin::ui {

QString SettingsTabs::raw(SettingsTab tab) {
    return tab == SettingsTab::general ? QStringLiteral("general") : QStringLiteral("about");
}

std::optional<SettingsTab> SettingsTabs::fromRaw(const QString& raw) {
    // Compares through raw(), so both directions share one spelling. A new tab needs adding here,
    // in raw(), whose fallback is "about", and in all().
    for (const auto tab : {SettingsTab::general, SettingsTab::about})
        if (SettingsTabs::raw(tab) == raw) return tab;
    return std::nullopt;
}

QStringList SettingsTabInfo::all() const {
    return {SettingsTabs::raw(SettingsTab::general), SettingsTabs::raw(SettingsTab::about)};
}

QVariant SettingsTabInfo::fromRaw(const QString& raw) const {
    const auto tab = SettingsTabs::fromRaw(raw);
    return tab ? QVariant(SettingsTabs::raw(*tab)) : QVariant();
}

}  // namespace kestrin::ui
