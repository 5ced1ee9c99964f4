#pragma once
#include <functional>
#include <string>

namespace porvalis {

// The program's windows as the delegate sees them. Main and settings windows are main-capable;
// the tray panel and dialogs are not. The live list is QmlWindows; tests record. Main thread.
struct WindowList {
    // A main-capable window is visible.
    std::function<bool()> mainVisible;
    // A main-capable window is visible or minimized.
    std::function<bool()> hasMain;
    // Shows the main window: made anew with fresh content when it is closed, brought back from the
    // task bar when it is minimized.
    std::function<void()> openMain;
    // Closes every main-capable window, shown or not.
    std::function<void()> closeMainCapable;
    // Brings the main window forward with the focus; `token` is the desktop's startup id or
    // activation token for the request, empty when it gave none (WindowActivation).
    std::function<void(const std::string& token)> activate;
};

}  // namespace porvalis
