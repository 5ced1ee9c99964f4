#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <optional>

namespace kestrin::ui {

// The tabs of a family application's settings window, in chip order. The kit stores nothing under
// `storageKey`: the application's settings window keeps the chosen tab's raw value there.
enum class SettingsTab { general, about };

namespace SettingsTabs {
// "general" or "about".
QString raw(SettingsTab tab);
// The tab whose raw value is exactly `raw`; none for any other text.
std::optional<SettingsTab> fromRaw(const QString& raw);
inline constexpr const char* storageKey = "settings.tab";
}  // namespace SettingsTabs

// The tabs as QML reaches them: raw values stand for the tabs.
class SettingsTabInfo : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsTab)
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)
    Q_PROPERTY(QString storageKey READ storageKey CONSTANT)

public:
    using QObject::QObject;
    QStringList all() const;
    QString storageKey() const { return SettingsTabs::storageKey; }
    // The raw value when it names a tab, else undefined.
    Q_INVOKABLE QVariant fromRaw(const QString& raw) const;
};

}  // namespace kestrin::ui
