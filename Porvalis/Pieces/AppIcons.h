#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QQmlEngine;
class QJSEngine;

namespace porvalis {

// The picture chosen for one app's icon.
struct AppIconChoice {
    Q_GADGET
    QML_VALUE_TYPE(appIconChoice)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString letter MEMBER letter)
    Q_PROPERTY(QColor top READ topColor)
    Q_PROPERTY(QColor bottom READ bottomColor)

public:
    // An image URL for the "porvalisicon" provider, empty for the placeholder tile.
    QString source;
    // The placeholder's letter (the name's first grapheme) and its gradient's dark stops.
    QString letter;
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;

    QColor topColor() const;
    QColor bottomColor() const;
    friend bool operator==(const AppIconChoice&, const AppIconChoice&) = default;
};

// Chooses an app's icon, looking at the disk again on every call: the installed copy's own icon,
// else the desktop theme's generic application icon (what the system shows for any app), else the
// icon shipped for the row's accent, else a lettered tile in the accent's colours. Registering the
// singleton adds the image provider that loads the chosen images at the asked size.
class AppIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Places {
        QString shipped = QStringLiteral(":/icons");  // holds icon-<accent>.png
        QString themeIcon = QStringLiteral("application-x-executable");
    };

    static AppIconChoice choose(const std::string& accent, const std::string& name,
                                const std::optional<std::filesystem::path>& installed, const Places& places);

    // `installed` is a path, empty for none.
    Q_INVOKABLE porvalis::AppIconChoice choose(const QString& accent, const QString& name,
                                               const QString& installed) const;

    // The icon file that the bundle's Info.plist names (platform::AppBundle::iconFile).
    static std::optional<std::filesystem::path> bundleIconFile(const std::filesystem::path& app);
    // Accent names are looked up as resource names: lower-case letters, digits and hyphens only.
    static bool isAccentName(std::string_view accent);
    static QString firstGrapheme(const QString& text);

    static AppIcons* create(QQmlEngine* engine, QJSEngine*);

    // Where the QML singleton looks; tests point it elsewhere.
    Places places;
};

}  // namespace porvalis
