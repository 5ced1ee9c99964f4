/*
 * Maps a permission's identifier to its settings address by exact, case-sensitive comparison, so
 * "Photos" or an empty identifier gets the general privacy page.
 */
#include "PermissionSettings.h"

#include "KestrinUI/System/Links.h"

namespace kestrin::ui::PermissionSettings {

QUrl settingsURL(std::string_view id) {
    if (id == "accessibility") return Links::accessibility();
    if (id == "screenRecording") return Links::screenCapture();
    if (id == "fullDiskAccess") return Links::fullDiskAccess();
    if (id == "photos") return Links::photos();
    return Links::privacyPage();
}

}  // namespace kestrin::ui::PermissionSettings
