#pragma once
#include <string>

#include "KestrinKit/Storage/TestHost.h"

namespace kestrin::ui::LoginItem {

// Opening the application, or one of its helpers, at login: an XDG autostart entry named after
// the bundle identifier. The desktop asks for no approval, so `needsApproval` never arises here;
// it stays a case because the settings views show it. Changes throw std::system_error.

enum class Status { on, off, needsApproval };

// The main application's entry: on only while it starts this copy.
Status status();
// At launch: an entry that is on but no longer starts this copy (written in an earlier form, or for
// a copy that has moved) is written again for this one; a failure is logged, and the switch reads off.
void refresh();
// Stops the process when `testHost` is set ("open at login on"/"open at login off").
void set(bool on, bool testHost = kestrin::TestHost::isActive());
// The desktop's own autostart settings when installed, else the autostart folder in the file
// manager.
void openSettings();

// A helper is the bundle with that identifier in the application's Contents/Library/LoginItems;
// turning on one that is not there throws (no such file).
bool helperIsOn(const std::string& bundleId);
// Stops the process when `testHost` is set ("a helper's login item on"/"… off").
void setHelper(const std::string& bundleId, bool on, bool testHost = kestrin::TestHost::isActive());

}  // namespace kestrin::ui::LoginItem
