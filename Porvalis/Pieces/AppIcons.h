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

#include "PorvalisCore/Installed/InstalledCopy.h"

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

// Chooses an app's icon from what the scan read, never from the disk: the installed copy's own icon,
// else the desktop theme's generic application icon (what the system shows for any app), else the
// icon shipped for the row's accent, else a lettered tile in the accent's colours. Registering the
// singleton adds the image providers that load the chosen images at the asked size: a copy's icon
// off the main thread, through platform::PlaceReader::live(), so that a copy on a mount that hangs
// holds no view; a view that gets no picture from it shows the lettered tile.
class AppIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Places {
        QString shipped = QStringLiteral(":/icons");  // holds icon-<accent>.png
        QString themeIcon = QStringLiteral("application-x-executable");
    };

    // `installed`: an installed copy counts; `icon`: its icon file as the scan found it (shownIcon).
    static AppIconChoice choose(const std::string& accent, const std::string& name, bool installed,
                                const std::optional<std::filesystem::path>& icon, const Places& places);

    // `icon` is a path, empty for none.
    Q_INVOKABLE porvalis::AppIconChoice choose(const QString& accent, const QString& name, bool installed,
                                               const QString& icon) const;

    // The icon file a view may show for `copy`: the scan's, while the copy answers; empty otherwise,
    // and for no copy.
    static QString shownIcon(const std::optional<InstalledCopy>& copy);
    // Accent names are looked up as resource names: lower-case letters, digits and hyphens only.
    static bool isAccentName(std::string_view accent);
    static QString firstGrapheme(const QString& text);

    static AppIcons* create(QQmlEngine* engine, QJSEngine*);

    // Where the QML singleton looks; tests point it elsewhere.
    Places places;
};

}  // namespace porvalis
