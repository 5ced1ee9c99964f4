#pragma once
#include <QUrl>
#include <string_view>

namespace kestrin::ui::PermissionSettings {

// The settings pane of a permission by its identifier; the privacy page itself for an identifier
// without a pane of its own. `Links::settingsCommand` knows which desktop program shows each.
QUrl settingsURL(std::string_view id);

}  // namespace kestrin::ui::PermissionSettings
